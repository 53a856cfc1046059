// The texture container: what is written reads back the same, and a damaged file is refused
// with a message naming the file and the field.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "engine/render/KtxFile.h"

namespace engine {
namespace {

/// A 12 x 8 picture of made-up blocks with its whole chain (12x8, 6x4, 3x2, 1x1).
CompressedImage sample(etc2::Format format) {
    CompressedImage image;
    image.format = format;
    int w = 12, h = 8;
    // The loop ends only after a 1 x 1 level has been added, so the smallest level is part of the
    // chain.
    for (int i = 0;; ++i) {
        // Sizes are rounded up to whole 4 x 4 blocks. For Rgb8, at 8 bytes a block, the four
        // levels take 48, 16, 8 and 8 bytes.
        CompressedImage::Level level{w, h, std::vector<std::uint8_t>(etc2::levelBytes(format, w, h))};
        // Adding the level number makes levels of equal size differ, so a reader that mixed up the
        // last two would be caught.
        for (std::size_t b = 0; b < level.bytes.size(); ++b)
            level.bytes[b] = std::uint8_t(b * 7 + std::size_t(i));
        image.levels.push_back(std::move(level));
        if (w == 1 && h == 1) break;
        w = std::max(1, w / 2), h = std::max(1, h / 2);
    }
    return image;
}

// Overwrites four bytes in place, lowest byte first: 0x01020304 is stored as 04 03 02 01. The
// buffer is not grown, so at + 3 must lie inside it.
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

TEST(KtxFile, WhatIsWrittenReadsBack) {
    // The two formats differ in block size, 8 and 16 bytes, and so in the size of every level.
    for (etc2::Format format : {etc2::Format::Rgb8, etc2::Format::Rgba8}) {
        const CompressedImage image = sample(format);
        ASSERT_EQ(image.levels.size(), 4u);
        Result<CompressedImage> back = ktx::parse(ktx::write(image), "t.ktx");
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(back->format, format);
        // The loop below indexes both lists, so it may run only if their lengths agree.
        ASSERT_EQ(back->levels.size(), image.levels.size());
        for (std::size_t i = 0; i < image.levels.size(); ++i) {
            EXPECT_EQ(back->levels[i].width, image.levels[i].width);
            EXPECT_EQ(back->levels[i].height, image.levels[i].height);
            EXPECT_EQ(back->levels[i].bytes, image.levels[i].bytes) << "level " << i;
        }
        EXPECT_EQ(back->bytes(), image.bytes());
    }
}

TEST(KtxFile, ADamagedFileNamesTheField) {
    // The undamaged file is 160 bytes: a 64-byte header, then for each level a 4-byte size and its
    // data, 52 + 20 + 12 + 12. The offsets and cuts in the cases below depend on this layout.
    const std::vector<std::uint8_t> good = ktx::write(sample(etc2::Format::Rgb8));
    struct Case {
        const char* damage;
        std::function<void(std::vector<std::uint8_t>&)> apply;
        // The text the error must contain, which ties each kind of damage to the check that should
        // notice it.
        const char* field;
    };
    // Mostly one header field is changed at a time, in file order. Key/value data of 4000 bytes is
    // reported at level 0, because that is where the reader runs out of file. Cutting 12 bytes
    // removes the last level with its size; cutting 3 keeps the size of 8 but leaves only 5 bytes
    // of data.
    const std::vector<Case> cases = {
        {"empty", [](auto& b) { b.clear(); }, "field 'header'"},
        {"cut inside the header", [](auto& b) { b.erase(b.begin() + 40, b.end()); }, "field 'header'"},
        {"not KTX", [](auto& b) { b[1] = 'Q'; }, "field 'identifier'"},
        {"big-endian", [](auto& b) { put32(b, 12, 0x01020304); }, "field 'endianness'"},
        {"uncompressed", [](auto& b) { put32(b, 16, 0x1401); }, "field 'glType'"},
        {"a format of its own", [](auto& b) { put32(b, 28, 0x8D64); }, "field 'glInternalFormat'"},
        {"base format of another", [](auto& b) { put32(b, 32, 0x1908); }, "field 'glBaseInternalFormat'"},
        {"no width", [](auto& b) { put32(b, 36, 0); }, "field 'pixelWidth'"},
        {"too wide", [](auto& b) { put32(b, 36, 1u << 20); }, "field 'pixelWidth'"},
        {"too high", [](auto& b) { put32(b, 40, 0xFFFFFFFFu); }, "field 'pixelHeight'"},
        {"a volume", [](auto& b) { put32(b, 44, 4); }, "field 'pixelDepth'"},
        {"an array", [](auto& b) { put32(b, 48, 2); }, "field 'numberOfArrayElements'"},
        {"a cube", [](auto& b) { put32(b, 52, 6); }, "field 'numberOfFaces'"},
        {"no levels", [](auto& b) { put32(b, 56, 0); }, "field 'numberOfMipmapLevels'"},
        {"more levels than halvings", [](auto& b) { put32(b, 56, 5); }, "field 'numberOfMipmapLevels'"},
        {"huge key/value data", [](auto& b) { put32(b, 60, 0x7FFFFFF0u); }, "field 'bytesOfKeyValueData'"},
        {"key/value data past the end", [](auto& b) { put32(b, 60, 4000); }, "field 'imageSize of level 0'"},
        {"a level of the wrong size", [](auto& b) { put32(b, 64, 40); }, "field 'imageSize of level 0'"},
        {"a level's size past the end", [](auto& b) { put32(b, 64, 0xFFFFFFF8u); },
         "field 'imageSize of level 0'"},
        {"cut inside a level", [](auto& b) { b.erase(b.end() - 3, b.end()); },
         "field 'imageSize of level 3'"},
        {"cut before a level", [](auto& b) { b.erase(b.end() - 12, b.end()); },
         "field 'imageSize of level 3'"},
        {"bytes after the last level", [](auto& b) { b.push_back(0); }, "field 'end'"},
    };
    for (const Case& c : cases) {
        // Each case damages a fresh copy, so no damage carries over to the next.
        std::vector<std::uint8_t> bytes = good;
        c.apply(bytes);
        Result<CompressedImage> r = ktx::parse(bytes, "textures/brick.ktx");
        // The lines below read the error, which is there only if parsing failed.
        ASSERT_FALSE(r) << c.damage;
        // Searching backwards from position 0 can match only at the very start, so the message
        // must begin with the file's name.
        EXPECT_EQ(r.error().rfind("textures/brick.ktx: ", 0), 0u) << c.damage << ": " << r.error();
        EXPECT_NE(r.error().find(c.field), std::string::npos) << c.damage << ": " << r.error();
    }
}

}  // namespace
}  // namespace engine
