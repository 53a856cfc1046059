/*
 * Decodes ETC2 colour blocks and EAC alpha blocks into RGBA bytes on the CPU. decodeLevel checks
 * the data size, walks the blocks row by row and copies each decoded 4x4 tile into the image,
 * cutting it at the right and bottom edges. decodeColour asks modeOf how the bits are laid out,
 * then builds colours from two bases with offsets, from four paints or from a gradient. For RGBA8
 * the colour step has to run before decodeAlpha, since it fills alpha with 255.
 */
#include "engine/render/Etc2Blocks.h"

namespace engine::etc2 {
namespace {

// Two's complement in three bits: 3 stays 3, 5 becomes -3.
int signed3(int v) {
    return (v & 4) ? v - 8 : v;
}

/// The 2-bit index of pixel (x, y) from the two index planes of bytes 4-7.
int pixelIndex(const std::uint8_t* b, int x, int y) {
    // Pixels are numbered down the columns: (1, 2) is bit 6 in both planes.
    const int bit = x * 4 + y;
    const unsigned msb = (unsigned(b[4]) << 8) | b[5];
    const unsigned lsb = (unsigned(b[6]) << 8) | b[7];
    return int(((msb >> bit) & 1u) << 1 | ((lsb >> bit) & 1u));
}

// Output runs along rows, so (1, 2) lands at byte 36. Offsets may push a channel out of range;
// clamping here spares the callers.
void put(std::uint8_t* out, int x, int y, int r, int g, int b) {
    std::uint8_t* p = out + (y * 4 + x) * 4;
    p[0] = std::uint8_t(clamp255(r));
    p[1] = std::uint8_t(clamp255(g));
    p[2] = std::uint8_t(clamp255(b));
    p[3] = 255;
}

/// Four paint colours picked by the pixel indices (T and H modes).
void paintColours(const std::uint8_t* b, const int paint[4][3], std::uint8_t* out) {
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int* c = paint[pixelIndex(b, x, y)];
            put(out, x, y, c[0], c[1], c[2]);
        }
}

}  // namespace

Mode modeOf(const std::uint8_t* b) {
    if (!(b[3] & 2)) return Mode::Individual;
    // The order of the tests matters: red out of range decides before green, and green before
    // blue. A first byte of 0x04 gives 0 - 4 = -4, hence T.
    const int r = (b[0] >> 3) + signed3(b[0] & 7);
    if (r < 0 || r > 31) return Mode::T;
    const int g = (b[1] >> 3) + signed3(b[1] & 7);
    if (g < 0 || g > 31) return Mode::H;
    const int bl = (b[2] >> 3) + signed3(b[2] & 7);
    if (bl < 0 || bl > 31) return Mode::Planar;
    return Mode::Differential;
}

void decodeColour(const std::uint8_t* b, std::uint8_t out[64]) {
    const Mode mode = modeOf(b);
    if (mode == Mode::Individual || mode == Mode::Differential) {
        int base[2][3];
        for (int c = 0; c < 3; ++c) {
            if (mode == Mode::Individual) {
                base[0][c] = extend4(b[c] >> 4);
                base[1][c] = extend4(b[c] & 15);
            } else {
                const int v = b[c] >> 3;
                base[0][c] = extend5(v);
                // Adding before widening works because modeOf has found all three sums within 0 to
                // 31.
                base[1][c] = extend5(v + signed3(b[c] & 7));
            }
        }
        const int table[2] = {b[3] >> 5, (b[3] >> 2) & 7};
        const bool flip = b[3] & 1;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                const int sub = flip ? (y >= 2) : (x >= 2);
                const int i = pixelIndex(b, x, y);
                const auto& t = kIntensity[std::size_t(table[sub])];
                // Bit 0 of the index picks the size and bit 1 the sign: index 3 with table 2 gives
                // -29, added to all three channels.
                const int m = (i & 1 ? t[1] : t[0]) * (i & 2 ? -1 : 1);
                put(out, x, y, base[sub][0] + m, base[sub][1] + m, base[sub][2] + m);
            }
        return;
    }
    if (mode == Mode::Planar) {
        // Three colours of 6, 7 and 6 bits: o at the top left, h four pixels to the right, v four
        // pixels down. Fields straddle bytes and skip the bits that select the mode.
        const int ro = (b[0] >> 1) & 63;
        const int go = ((b[0] & 1) << 6) | ((b[1] >> 1) & 63);
        const int bo = ((b[1] & 1) << 5) | (b[2] & 0x18) | ((b[2] & 3) << 1) | (b[3] >> 7);
        const int rh = ((b[3] >> 1) & 0x3E) | (b[3] & 1);
        const int gh = b[4] >> 1;
        const int bh = ((b[4] & 1) << 5) | (b[5] >> 3);
        const int rv = ((b[5] & 7) << 3) | (b[6] >> 5);
        const int gv = ((b[6] & 31) << 2) | (b[7] >> 6);
        const int bv = b[7] & 63;
        const int o[3] = {extend6(ro), extend7(go), extend6(bo)};
        const int h[3] = {extend6(rh), extend7(gh), extend6(bh)};
        const int v[3] = {extend6(rv), extend7(gv), extend6(bv)};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                int c[3];
                // The 2 rounds the division by 4: with o = 100, h = 140, v = 100, x = 3 and y = 0
                // it gives 522 >> 2 = 130.
                for (int k = 0; k < 3; ++k)
                    c[k] = (x * (h[k] - o[k]) + y * (v[k] - o[k]) + 4 * o[k] + 2) >> 2;
                put(out, x, y, c[0], c[1], c[2]);
            }
        return;
    }
    int c1[3], c2[3], d;
    if (mode == Mode::T) {
        c1[0] = extend4(((b[0] >> 1) & 0x0C) | (b[0] & 3));
        c1[1] = extend4(b[1] >> 4);
        c1[2] = extend4(b[1] & 15);
        c2[0] = extend4(b[2] >> 4);
        c2[1] = extend4(b[2] & 15);
        c2[2] = extend4(b[3] >> 4);
        d = kDistance[std::size_t(((b[3] >> 1) & 6) | (b[3] & 1))];
        const int paint[4][3] = {{c1[0], c1[1], c1[2]},
                                 {c2[0] + d, c2[1] + d, c2[2] + d},
                                 {c2[0], c2[1], c2[2]},
                                 {c2[0] - d, c2[1] - d, c2[2] - d}};
        paintColours(b, paint, out);
        return;
    }
    const int r1 = (b[0] >> 3) & 15, g1 = ((b[0] & 7) << 1) | ((b[1] >> 4) & 1);
    const int b1 = (b[1] & 8) | ((b[1] & 3) << 1) | (b[2] >> 7);
    const int r2 = (b[2] >> 3) & 15, g2 = ((b[2] & 7) << 1) | (b[3] >> 7), b2 = (b[3] >> 3) & 15;
    // The comparison supplies the lowest bit of the distance index, so the order of the two
    // colours carries a bit that has no place of its own.
    const int order = ((r1 << 8) | (g1 << 4) | b1) >= ((r2 << 8) | (g2 << 4) | b2) ? 1 : 0;
    d = kDistance[std::size_t((b[3] & 4) | ((b[3] & 1) << 1) | order)];
    c1[0] = extend4(r1), c1[1] = extend4(g1), c1[2] = extend4(b1);
    c2[0] = extend4(r2), c2[1] = extend4(g2), c2[2] = extend4(b2);
    const int paint[4][3] = {{c1[0] + d, c1[1] + d, c1[2] + d},
                             {c1[0] - d, c1[1] - d, c1[2] - d},
                             {c2[0] + d, c2[1] + d, c2[2] + d},
                             {c2[0] - d, c2[1] - d, c2[2] - d}};
    paintColours(b, paint, out);
}

void decodeAlpha(const std::uint8_t* b, std::uint8_t out[64]) {
    const int base = b[0], multiplier = b[1] >> 4;
    const auto& table = kAlpha[b[1] & 15];
    std::uint64_t bits = 0;
    for (int i = 2; i < 8; ++i) bits = (bits << 8) | b[i];
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) {
            // Bytes 2 to 7 hold sixteen 3-bit indices, first pixel highest: the shift is 45 for
            // (0, 0) and 0 for (3, 3).
            const int shift = 45 - (x * 4 + y) * 3;
            const int i = int((bits >> shift) & 7u);
            out[(y * 4 + x) * 4 + 3] = std::uint8_t(clamp255(base + table[std::size_t(i)] * multiplier));
        }
}

std::vector<std::uint8_t> decodeLevel(Format f, int width, int height, const std::uint8_t* data,
                                      std::size_t size) {
    // The exact size match keeps the block reads below within the data.
    if (width <= 0 || height <= 0 || size != levelBytes(f, width, height)) return {};
    std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
    const int step = blockBytes(f);
    std::uint8_t block[64];
    for (int by = 0; by < (height + 3) / 4; ++by)
        for (int bx = 0; bx < (width + 3) / 4; ++bx) {
            const std::uint8_t* src =
                data + (std::size_t(by) * std::size_t((width + 3) / 4) + std::size_t(bx)) * std::size_t(step);
            decodeColour(f == Format::Rgba8 ? src + 8 : src, block);
            if (f == Format::Rgba8) decodeAlpha(src, block);
            // A width of 5 takes two block columns, and the second gives only one pixel per row.
            for (int y = 0; y < 4 && by * 4 + y < height; ++y)
                for (int x = 0; x < 4 && bx * 4 + x < width; ++x)
                    for (int k = 0; k < 4; ++k)
                        rgba[((std::size_t(by * 4 + y) * std::size_t(width)) + std::size_t(bx * 4 + x)) * 4 +
                             std::size_t(k)] = block[(y * 4 + x) * 4 + k];
        }
    return rgba;
}

}  // namespace engine::etc2
