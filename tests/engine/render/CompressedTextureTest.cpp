// ETC2 textures: the software decoder agrees with the driver's on blocks of every mode, and a
// compressed texture is sampled as stored or decoded, with its GPU bytes counted either way.
#include <GLES3/gl3.h>

#include <random>

#include "engine/render/Draw2D.h"
#include "engine/render/Etc2Blocks.h"
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/GlFixture.h"

namespace engine {
namespace {

constexpr int kSide = 64;  // a 16 x 16 grid of blocks

/// Random blocks: with the difference bit mostly set, red, green and blue overflow in turn, so
/// that every mode turns up many times. EAC blocks get a multiplier of at least 1.
CompressedImage randomBlocks(etc2::Format format, unsigned seed) {
    // std::mt19937 gives the same sequence for a given seed on every platform, so a failing pixel
    // can be reproduced by running the test again.
    std::mt19937 rng(seed);
    CompressedImage image;
    image.format = format;
    CompressedImage::Level level{kSide, kSide, {}};
    level.bytes.resize(etc2::levelBytes(format, kSide, kSide));
    for (std::uint8_t& b : level.bytes) b = std::uint8_t(rng());
    const std::size_t step = std::size_t(etc2::blockBytes(format));
    for (std::size_t at = 0; at < level.bytes.size(); at += step) {
        // Byte 1 of an Rgba8 block holds the EAC multiplier in its high four bits. A byte of 0x07
        // becomes 0x17: the multiplier goes from 0 to 1 while the low four bits stay random.
        if (format == etc2::Format::Rgba8 && (level.bytes[at + 1] >> 4) == 0) level.bytes[at + 1] |= 0x10;
    }
    image.levels.push_back(std::move(level));
    return image;
}

class CompressedTextureTest : public test::GlWindowTest<160, 80> {
protected:
    static void SetUpTestSuite() {
        // This function hides the base's static one of the same name, so the window is opened only
        // because it is called here.
        test::GlWindowTest<160, 80>::SetUpTestSuite();
        auto loaded = Font::load(test::fontPath());
        ASSERT_TRUE(loaded) << loaded.error();
        font_ = std::move(loaded.value());
    }
    static void TearDownTestSuite() {
        font_.reset();
        // The switch is static, and a failed ASSERT leaves a test before its own last reset. This
        // puts it back for suites that run later in the same process.
        Texture::allowCompressedUploads(true);
        test::GlWindowTest<160, 80>::TearDownTestSuite();
    }
    /// The texture drawn pixel for pixel at (x, 0) over mid grey.
    Image draw(const std::shared_ptr<Texture>& texture) {
        Draw2D d(font_);
        // Over black, a black texel would look the same whatever its alpha; over grey its alpha
        // shows too.
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        d.begin(kWidth, kHeight);
        // The target is as large as the texture, the coordinates span 0 to 1 and the borders are
        // zero, so each texel lands on exactly one pixel.
        d.drawSprite({0, 0, kSide, kSide}, Sprite{"t", texture, {0, 0}, {1, 1}, {kSide, kSide}, {0, 0, 0, 0}},
                     {1, 1, 1, 1});
        d.end();
        return grab();
    }
    // Smoothing could mix neighbouring texels, and these tests compare single texels exactly.
    static Texture::Options nearest() {
        Texture::Options o;
        o.smooth = false;
        return o;
    }
    static inline std::shared_ptr<Font> font_;
};

TEST_F(CompressedTextureTest, TheDecoderAgreesWithTheDriverOnEveryMode) {
    // Without driver support both draws below would go through the software decoder and agree
    // without proving anything.
    ASSERT_TRUE(Texture::uploadsCompressed()) << "the test context samples ETC2";
    for (etc2::Format format : {etc2::Format::Rgb8, etc2::Format::Rgba8}) {
        const CompressedImage blocks = randomBlocks(format, format == etc2::Format::Rgb8 ? 1u : 2u);
        int modes[5] = {};
        const std::size_t step = std::size_t(etc2::blockBytes(format));
        // In an Rgba8 block the 8 alpha bytes come first and the colour half follows; modeOf has
        // to be given the colour half.
        const std::size_t colour = format == etc2::Format::Rgba8 ? 8 : 0;
        for (std::size_t at = 0; at < blocks.levels[0].bytes.size(); at += step)
            ++modes[int(etc2::modeOf(&blocks.levels[0].bytes[at + colour]))];
        // The 256 blocks must cover each mode more than five times, or agreement would say little
        // about a rare one.
        for (int m = 0; m < 5; ++m) EXPECT_GT(modes[m], 5) << "mode " << m;

        Texture::allowCompressedUploads(true);
        // The upload happens when draw first binds the texture, so the switch must already be set
        // by then. A new texture is made for each path, from the same blocks.
        const Image byDriver = draw(std::make_shared<Texture>(blocks, nearest()));
        Texture::allowCompressedUploads(false);
        const Image byUs = draw(std::make_shared<Texture>(blocks, nearest()));
        Texture::allowCompressedUploads(true);
        // Every differing pixel is counted but only the first five are reported. The message finds
        // the pixel's block from its position: pixel (13, 6) is in row 1, column 3, so block 1 *
        // 16 + 3 = 19, which starts at byte 19 * step.
        int differ = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                if (byDriver.at(x, y) != byUs.at(x, y) && ++differ <= 5)
                    ADD_FAILURE()
                        << "format " << int(format) << " pixel " << x << "," << y << " block mode "
                        << int(etc2::modeOf(
                               &blocks.levels[0]
                                    .bytes[(std::size_t(y / 4) * 16 + std::size_t(x / 4)) * step + colour]))
                        << ": driver " << std::hex << byDriver.at(x, y) << ", decoder " << byUs.at(x, y);
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(CompressedTextureTest, AnOpaqueTextureShowsItsDecodedPixelsAndCountsItsBytes) {
    const CompressedImage blocks = randomBlocks(etc2::Format::Rgb8, 3);
    const auto& level = blocks.levels[0];
    const std::vector<std::uint8_t> decoded =
        etc2::decodeLevel(blocks.format, level.width, level.height, level.bytes.data(), level.bytes.size());
    ASSERT_EQ(decoded.size(), std::size_t(kSide * kSide * 4));
    struct Case {
        bool compressed;
        std::size_t gpuBytes;
    };
    // Stored as blocks, the level takes 256 * 8 = 2048 bytes; decoded to four bytes a pixel it
    // takes 64 * 64 * 4 = 16384.
    for (const Case c : {Case{true, level.bytes.size()}, Case{false, decoded.size()}}) {
        Texture::allowCompressedUploads(c.compressed);
        const std::size_t before = Texture::gpuBytes();
        {
            auto texture = std::make_shared<Texture>(blocks, nearest());
            // This holds in both cases: it tells what the texture was made from, not how it is
            // uploaded.
            EXPECT_TRUE(texture->compressed());
            EXPECT_EQ(Texture::gpuBytes(), before) << "nothing is uploaded before the first bind";
            const Image shown = draw(texture);
            EXPECT_EQ(Texture::gpuBytes() - before, c.gpuBytes) << "compressed " << c.compressed;
            // A step of 3 against blocks 4 wide meets every column and row within a block (0, 3,
            // 2, 1, ...) while checking about a ninth of the pixels.
            for (int y = 0; y < kSide; y += 3)
                for (int x = 0; x < kSide; x += 3) {
                    const std::uint8_t* p = &decoded[(std::size_t(y) * kSide + std::size_t(x)) * 4];
                    // Packed with red in the top byte, as Image::at returns it. Alpha is fixed at
                    // 0xFF because the opaque format leaves the window opaque.
                    const std::uint32_t want = std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 |
                                               std::uint32_t(p[2]) << 8 | 0xFFu;
                    ASSERT_EQ(shown.at(x, y), want) << x << "," << y << " compressed " << c.compressed;
                }
        }
        EXPECT_EQ(Texture::gpuBytes(), before) << "a texture's bytes go with it";
    }
    Texture::allowCompressedUploads(true);
}

}  // namespace
}  // namespace engine
