// The ETC2 encoder, judged by the engine's decoder: pictures that need each kind of block come
// back close to what went in, alpha too, partial blocks included, and mip chains halve properly.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "content/textures/Etc2Encoder.h"
#include "content/textures/MipChain.h"

namespace {

using engine::etc2::Format;

/// A picture of `w` x `h` pixels whose RGBA each come from `f(x, y)`.
std::vector<std::uint8_t> picture(int w, int h, const std::function<std::array<int, 4>(int, int)>& f) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c : f(x, y)) px.push_back(std::uint8_t(std::clamp(c, 0, 255)));
    return px;
}

std::vector<std::uint8_t> roundTrip(Format format, int w, int h, const std::vector<std::uint8_t>& px) {
    const std::vector<std::uint8_t> blocks = textures::encodeEtc2(format, w, h, px.data());
    EXPECT_EQ(blocks.size(), engine::etc2::levelBytes(format, w, h));
    return engine::etc2::decodeLevel(format, w, h, blocks.data(), blocks.size());
}

TEST(Etc2Encoder, PicturesOfEveryKindComeBackClose) {
    std::mt19937 rng(4);
    std::vector<int> noise(64 * 64);
    for (int& n : noise) n = int(rng() % 41) - 20;
    struct Case {
        const char* picture;
        std::function<std::array<int, 4>(int, int)> f;
        double psnr;  ///< at least, in dB
    };
    const std::vector<Case> cases = {
        // One colour: within a code or two of what the base colours can hold.
        {"flat",
         [](int, int) {
             return std::array<int, 4>{90, 140, 200, 255};
         },
         45.0},
        // Smooth slopes of different directions per channel: what the planar mode is for.
        {"gradient",
         [](int x, int y) {
             return std::array<int, 4>{40 + x * 3, 200 - y * 2, 60 + (x + y), 255};
         },
         45.0},
        // Two unrelated hues side by side inside blocks: T and H modes.
        {"hue stripes",
         [](int x, int) {
             return ((x + 1) / 2) % 2 ? std::array<int, 4>{200, 40, 30, 255}
                                      : std::array<int, 4>{30, 60, 190, 255};
         },
         33.0},
        {"hue checks",
         [](int x, int y) {
             return (x + y) % 2 ? std::array<int, 4>{230, 200, 40, 255} : std::array<int, 4>{40, 50, 60, 255};
         },
         30.0},
        // Grey detail on a tinted ground: the individual and differential modes.
        {"noise",
         [&](int x, int y) {
             const int n = noise[std::size_t(y * 64 + x)];
             return std::array<int, 4>{120 + n, 100 + n, 80 + n, 255};
         },
         34.0},
        {"dark and bright",
         [&](int x, int y) {
             const int v = (x / 8 + y / 8) % 2 ? 250 : 4;
             return std::array<int, 4>{v, v, v, 255};
         },
         45.0},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> px = picture(64, 64, c.f);
        EXPECT_GE(textures::psnr(px, roundTrip(Format::Rgb8, 64, 64, px), false), c.psnr) << c.picture;
    }
}

TEST(Etc2Encoder, AlphaKeepsItsEdgesAndOpaqueStaysOpaque) {
    struct Case {
        const char* picture;
        std::function<std::array<int, 4>(int, int)> f;
        double psnr;
        bool exactEdges;  ///< fully clear and fully opaque pixels stay exactly so
    };
    const std::vector<Case> cases = {
        {"opaque",
         [](int x, int) {
             return std::array<int, 4>{x * 8, 100, 50, 255};
         },
         35.0, true},
        {"ramp",
         [](int x, int y) {
             return std::array<int, 4>{200, 180, 90, x * 8 + y};
         },
         38.0, false},
        {"cut-out",
         [](int x, int y) {
             return std::array<int, 4>{60, 160, 60, (x * x + y * y) < 300 ? 255 : 0};
         },
         40.0, true},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> px = picture(32, 32, c.f);
        const std::vector<std::uint8_t> back = roundTrip(Format::Rgba8, 32, 32, px);
        EXPECT_GE(textures::psnr(px, back, true), c.psnr) << c.picture;
        for (std::size_t i = 3; i < px.size(); i += 4) {
            if (c.exactEdges && (px[i] == 0 || px[i] == 255)) {
                ASSERT_EQ(back[i], px[i]) << c.picture << " alpha at pixel " << i / 4;
            }
        }
    }
}

TEST(Etc2Encoder, PartialBlocksAndTheMipChain) {
    // 6 x 5 pixels: the blocks at the right and bottom hold a column or rows of padding.
    const std::vector<std::uint8_t> px = picture(6, 5, [](int x, int y) {
        return std::array<int, 4>{x * 40, y * 50, 128, 255};
    });
    const std::vector<std::uint8_t> back = roundTrip(Format::Rgb8, 6, 5, px);
    ASSERT_EQ(back.size(), px.size());
    EXPECT_GE(textures::psnr(px, back, false), 32.0);

    const engine::CompressedImage image = textures::encodeWithMips({6, 5, px});
    EXPECT_EQ(image.format, Format::Rgb8);
    const std::vector<std::pair<int, int>> sizes = {{6, 5}, {3, 2}, {1, 1}};
    ASSERT_EQ(image.levels.size(), sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        EXPECT_EQ(image.levels[i].width, sizes[i].first);
        EXPECT_EQ(image.levels[i].height, sizes[i].second);
        EXPECT_EQ(image.levels[i].bytes.size(),
                  engine::etc2::levelBytes(Format::Rgb8, sizes[i].first, sizes[i].second));
    }
    // A picture with a see-through pixel keeps its alpha.
    std::vector<std::uint8_t> holed = px;
    holed[3] = 0;
    EXPECT_EQ(textures::encodeWithMips({6, 5, holed}).format, Format::Rgba8);

    // Each level is the rounded mean of the 2 x 2 pixels above it.
    const std::vector<std::uint8_t> four = {0, 0, 0, 255, 10, 20, 30, 255, 1, 2, 3, 255, 255, 255, 255, 0};
    const std::vector<textures::Rgba8Level> chain = textures::mipChain({2, 2, four});
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[1].pixels, (std::vector<std::uint8_t>{67, 69, 72, 191}));
}

}  // namespace
