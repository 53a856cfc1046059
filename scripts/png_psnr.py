#!/usr/bin/env python3
"""Peak signal-to-noise ratio between PNG images of the same size, over their RGB channels.

    png_psnr.py A.png B.png            prints "PSNR dB"
    png_psnr.py --dirs BEFORE AFTER    compares every PNG of BEFORE with the same name in AFTER
    --crop X,Y,W,H (first)             compares only that rectangle, e.g. the 3D view without the HUD

Reads 8-bit greyscale, RGB and RGBA PNGs (not interlaced) with the standard library alone.
"""
import math
import os
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, header = 8, [], None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path}: no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    channels = {0: 1, 2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise ValueError(f"{path}: only 8-bit grey, RGB or RGBA non-interlaced PNGs are read")
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    rows, prev, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def psnr(path_a, path_b, crop=None):
    wa, ha, ca, ra = read_png(path_a)
    wb, hb, cb, rb = read_png(path_b)
    if (wa, ha) != (wb, hb):
        raise ValueError(f"{path_a} is {wa}x{ha} but {path_b} is {wb}x{hb}")
    x0, y0, w, h = crop if crop else (0, 0, wa, ha)
    if x0 < 0 or y0 < 0 or w <= 0 or h <= 0 or x0 + w > wa or y0 + h > ha:
        raise ValueError(f"the crop {crop} does not fit in {wa}x{ha}")
    total, count = 0, 0
    for la, lb in zip(ra[y0:y0 + h], rb[y0:y0 + h]):
        for x in range(x0, x0 + w):
            for k in range(3):
                va = la[x * ca + min(k, ca - 1)]
                vb = lb[x * cb + min(k, cb - 1)]
                total += (va - vb) ** 2
                count += 1
    if total == 0:
        return math.inf
    return 10 * math.log10(255 * 255 / (total / count))


def main(argv):
    crop = None
    if len(argv) >= 2 and argv[0] == "--crop":
        crop = tuple(int(v) for v in argv[1].split(","))
        if len(crop) != 4:
            print("--crop takes X,Y,W,H", file=sys.stderr)
            return 2
        argv = argv[2:]
    if len(argv) == 3 and argv[0] == "--dirs":
        worst = math.inf
        for name in sorted(os.listdir(argv[1])):
            if name.endswith(".png") and os.path.exists(os.path.join(argv[2], name)):
                value = psnr(os.path.join(argv[1], name), os.path.join(argv[2], name), crop)
                worst = min(worst, value)
                print(f"{name} {value:.2f} dB")
        print(f"lowest {worst:.2f} dB")
        return 0
    if len(argv) == 2:
        print(f"{psnr(argv[0], argv[1], crop):.2f} dB")
        return 0
    print(__doc__.strip(), file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
