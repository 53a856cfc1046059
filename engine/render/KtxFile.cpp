/*
 * Writes and reads KTX 1.1 files of ETC2 blocks with one face, no array and no depth. Numbers are
 * put together byte by byte in little-endian order, so the host's byte order does not matter.
 * Parsing checks the header first, then walks the mip levels, where each stored size must equal
 * the one worked out from format and dimensions. The first mismatch ends it with an error naming
 * the field.
 */
#include "engine/render/KtxFile.h"

#include <algorithm>
#include <cstring>

namespace engine {

// Counts block data only, without the header and the size fields a file adds.
std::size_t CompressedImage::bytes() const {
    std::size_t n = 0;
    for (const Level& l : levels) n += l.bytes.size();
    return n;
}

namespace ktx {
namespace {

constexpr std::uint8_t kIdentifier[12] = {0xAB, 0x4B, 0x54, 0x58, 0x20, 0x31,
                                          0x31, 0xBB, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr std::uint32_t kEndianness = 0x04030201;
constexpr std::uint32_t kGlRgb = 0x1907, kGlRgba = 0x1908;
constexpr std::size_t kHeaderBytes = 64;

// Does no bounds check: callers make sure that at + 4 bytes exist. The bytes 01 02 03 04 give
// 0x04030201.
std::uint32_t read32(std::span<const std::uint8_t> b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}

void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> write(const CompressedImage& image) {
    std::vector<std::uint8_t> out(kIdentifier, kIdentifier + 12);
    const bool alpha = image.format == etc2::Format::Rgba8;
    // Thirteen values of 4 bytes after the 12-byte identifier make the 64-byte header. Their order
    // sets the offsets that parse reads, so the two must change together.
    for (std::uint32_t v :
         {kEndianness, 0u, 1u, 0u, etc2::glInternalFormat(image.format), alpha ? kGlRgba : kGlRgb,
          std::uint32_t(image.width()), std::uint32_t(image.height()), 0u, 0u, 1u,
          std::uint32_t(image.levels.size()), 0u})
        put32(out, v);
    for (const CompressedImage::Level& l : image.levels) {
        // Block data is a multiple of 8 bytes: no padding after a level.
        put32(out, std::uint32_t(l.bytes.size()));
        out.insert(out.end(), l.bytes.begin(), l.bytes.end());
    }
    return out;
}

Result<CompressedImage> parse(std::span<const std::uint8_t> b, const std::string& file) {
    auto fail = [&](const std::string& field, const std::string& why) {
        return Result<CompressedImage>::failure(file + ": field '" + field + "': " + why);
    };
    // Puts all the fixed header offsets read below, up to 60, within the data.
    if (b.size() < kHeaderBytes)
        return fail("header", "the file is " + std::to_string(b.size()) + " bytes, shorter than a header");
    if (std::memcmp(b.data(), kIdentifier, 12) != 0) return fail("identifier", "not a KTX 1.1 file");
    if (read32(b, 12) != kEndianness) return fail("endianness", "only little-endian files are read");
    struct Fixed {
        const char* field;
        std::size_t at;
        std::uint32_t want;
    };
    // A zero glType and glFormat mark compressed data in KTX, and glTypeSize is then 1.
    for (const Fixed& f :
         {Fixed{"glType", 16, 0}, Fixed{"glTypeSize", 20, 1}, Fixed{"glFormat", 24, 0},
          Fixed{"pixelDepth", 44, 0}, Fixed{"numberOfArrayElements", 48, 0}, Fixed{"numberOfFaces", 52, 1}}) {
        const std::uint32_t got = read32(b, f.at);
        if (got != f.want) return fail(f.field, std::to_string(got) + ", expected " + std::to_string(f.want));
    }
    CompressedImage image;
    const std::uint32_t internal = read32(b, 28);
    if (internal == etc2::kGlRgb8)
        image.format = etc2::Format::Rgb8;
    else if (internal == etc2::kGlRgba8)
        image.format = etc2::Format::Rgba8;
    else
        return fail("glInternalFormat",
                    "format " + std::to_string(internal) + " is neither ETC2 RGB8 nor ETC2 RGBA8");
    const std::uint32_t base = read32(b, 32);
    if (base != (image.format == etc2::Format::Rgba8 ? kGlRgba : kGlRgb))
        return fail("glBaseInternalFormat", std::to_string(base) + " does not match glInternalFormat");
    const std::uint32_t width = read32(b, 36), height = read32(b, 40);
    // The upper limit also keeps the later casts to int in range.
    if (width < 1 || width > std::uint32_t(kMaxSize))
        return fail("pixelWidth", std::to_string(width) + " is outside 1-" + std::to_string(kMaxSize));
    if (height < 1 || height > std::uint32_t(kMaxSize))
        return fail("pixelHeight", std::to_string(height) + " is outside 1-" + std::to_string(kMaxSize));
    std::uint32_t most = 1;
    // Counts the halvings down to 1: 256x64 goes from 256 to 1 in eight steps, so at most 9
    // levels.
    for (std::uint32_t s = std::max(width, height); s > 1; s /= 2) ++most;
    const std::uint32_t levels = read32(b, 56);
    if (levels < 1 || levels > most)
        return fail("numberOfMipmapLevels", std::to_string(levels) + " is outside 1-" + std::to_string(most) +
                                                " for " + std::to_string(width) + "x" +
                                                std::to_string(height));
    const std::uint32_t keyValue = read32(b, 60);
    if (keyValue > kMaxKeyValue || keyValue % 4 != 0)
        return fail("bytesOfKeyValueData", std::to_string(keyValue) + " is not a multiple of 4 up to " +
                                               std::to_string(kMaxKeyValue));
    // Key/value data is skipped unread. This may point past the end of a short file; the check at
    // the top of the loop catches that before anything is read.
    std::size_t at = kHeaderBytes + keyValue;
    int w = int(width), h = int(height);
    for (std::uint32_t i = 0; i < levels; ++i) {
        const std::string field = "imageSize of level " + std::to_string(i);
        if (at + 4 > b.size()) return fail(field, "the file ends before it");
        const std::uint32_t size = read32(b, at);
        const std::size_t want = etc2::levelBytes(image.format, w, h);
        if (size != want)
            return fail(field, std::to_string(size) + ", expected " + std::to_string(want) + " for " +
                                   std::to_string(w) + "x" + std::to_string(h));
        at += 4;
        // Compared by subtraction, which cannot wrap because `at` was just shown to be within the
        // file.
        if (b.size() - at < size) return fail(field, "the file ends inside the level's data");
        image.levels.push_back({w, h,
                                std::vector<std::uint8_t>(b.begin() + std::ptrdiff_t(at),
                                                          b.begin() + std::ptrdiff_t(at + size))});
        at += size;
        // Halves round down and stop at 1: 8x2, 4x1, 2x1, 1x1. A different rounding would make the
        // expected sizes wrong.
        w = std::max(1, w / 2), h = std::max(1, h / 2);
    }
    if (at != b.size()) return fail("end", std::to_string(b.size() - at) + " bytes follow the last level");
    return image;
}

}  // namespace ktx
}  // namespace engine
