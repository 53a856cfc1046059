// The painted surfaces: tiling ones repeat without a visible seam, none comes out flat, and the
// compressed files the build stores decode close to the paintings.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "content/textures/Etc2Encoder.h"
#include "content/textures/TextureArt.h"
#include "tests/support/TestSupport.h"

namespace {

// Rec. 709 weights, which add up to 1, so white gives 1. Alpha plays no part.
float luminance(const glm::vec4& c) {
    return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}

// Mean brightness step between column x and x + 1 (wrapping), over the whole picture.
float columnStep(const textures::Image& img, int x) {
    float sum = 0.0f;
    for (int y = 0; y < img.height(); ++y)
        sum += std::abs(luminance(img.at(x, y)) - luminance(img.at(x + 1, y)));
    return sum / float(img.height());
}

float rowStep(const textures::Image& img, int y) {
    float sum = 0.0f;
    for (int x = 0; x < img.width(); ++x)
        sum += std::abs(luminance(img.at(x, y)) - luminance(img.at(x, y + 1)));
    return sum / float(img.width());
}

// Every picture, painted once for the whole suite.
const std::vector<textures::Image>& painted() {
    // Images are stored in recipe order, so painted()[i] belongs to textureRecipes()[i]; the tests
    // pair them by index alone.
    static const std::vector<textures::Image> images = [] {
        std::vector<textures::Image> out;
        for (const textures::TextureRecipe& r : textures::textureRecipes())
            out.push_back(r.paint(r.width, r.height));
        return out;
    }();
    return images;
}

TEST(SurfaceTextures, TilingSurfacesRepeatWithoutASeam) {
    const auto& recipes = textures::textureRecipes();
    for (size_t i = 0; i < recipes.size(); ++i) {
        const textures::TextureRecipe& r = recipes[i];
        if (!r.tiles) continue;
        const textures::Image& img = painted()[i];
        // Across the wrap the picture must change no more than it does between its own neighbours.
        float typicalX = 0.0f, typicalY = 0.0f;
        // Stops one column short of the last, so the step across the wrap stays out of the average
        // it is judged against. That leaves width - 1 steps, hence the divisor below.
        for (int x = 0; x + 1 < img.width(); ++x) typicalX += columnStep(img, x);
        for (int y = 0; y + 1 < img.height(); ++y) typicalY += rowStep(img, y);
        typicalX /= float(img.width() - 1);
        typicalY /= float(img.height() - 1);
        // The last column is compared with the first through the wrap. With a typical step of 0.02
        // the limit is 0.06; the fixed 0.01 keeps a very smooth painting from failing over a tiny
        // step.
        EXPECT_LE(columnStep(img, img.width() - 1), 2.5f * typicalX + 0.01f)
            << r.name << " seam at its left edge";
        EXPECT_LE(rowStep(img, img.height() - 1), 2.5f * typicalY + 0.01f)
            << r.name << " seam at its top edge";
    }
}

TEST(SurfaceTextures, EverySurfaceHasDetailAndRoomForItsMaterial) {
    const auto& recipes = textures::textureRecipes();
    for (size_t i = 0; i < recipes.size(); ++i) {
        const textures::TextureRecipe& r = recipes[i];
        const textures::Image& img = painted()[i];
        ASSERT_EQ(img.width(), r.width);
        ASSERT_EQ(img.height(), r.height);
        double sum = 0.0, squares = 0.0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const double l = luminance(img.at(x, y));
                sum += l;
                squares += l * l;
            }
        const double n = double(img.width()) * img.height();
        // Standard deviation as the mean of the squares less the squared mean: half the pixels at
        // 0.4 and half at 0.6 give 0.26 - 0.25 = 0.01, so a spread of 0.1. On an even picture
        // rounding can push the difference just below zero, and the clamp keeps the square root
        // from turning into NaN.
        const double mean = sum / n, spread = std::sqrt(std::max(0.0, squares / n - mean * mean));
        EXPECT_GT(spread, 0.02) << r.name << " is flat";
        // Materials scale the pictures down to real albedo: a dark picture would waste the 8 bits.
        EXPECT_GT(mean, 0.15) << r.name;
        EXPECT_LT(mean, 0.85) << r.name;
    }
}

TEST(SurfaceTextures, TheStoredBlocksDecodeCloseToThePaintings) {
    const auto& recipes = textures::textureRecipes();
    for (size_t i = 0; i < recipes.size(); ++i) {
        const textures::TextureRecipe& r = recipes[i];
        // Reads the file from the resource root, so the textures must have been generated there
        // before this test runs; a missing one stops the test at the ASSERT.
        const std::string file = (test::resourceDir() / "textures" / (r.name + ".ktx")).string();
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
        engine::Result<engine::CompressedImage> image = engine::ktx::parse(bytes, file);
        ASSERT_TRUE(image) << image.error();
        const std::vector<std::uint8_t> pixels = painted()[i].rgba8();
        // One pixel that is not fully opaque is enough to expect the format with alpha, the same
        // rule the encoder test checks with its holed picture.
        bool opaque = true;
        for (size_t a = 3; a < pixels.size(); a += 4) opaque = opaque && pixels[a] == 255;
        EXPECT_EQ(image->format, opaque ? engine::etc2::Format::Rgb8 : engine::etc2::Format::Rgba8) << r.name;
        // The whole chain, down to one pixel.
        ASSERT_EQ(image->width(), r.width) << r.name;
        ASSERT_EQ(image->height(), r.height) << r.name;
        // Sizes are whole numbers, so a product of 1 means the last level is exactly 1 x 1.
        EXPECT_EQ(image->levels.back().width * image->levels.back().height, 1) << r.name;
        const auto& top = image->levels.front();
        const std::vector<std::uint8_t> decoded = engine::etc2::decodeLevel(
            image->format, top.width, top.height, top.bytes.data(), top.bytes.size());
        // The last argument follows the format: true when alpha is stored, false when it is not.
        // For 8-bit channels 30 dB is a root mean square error of about 8 levels out of 255. Only
        // the largest level is decoded.
        EXPECT_GE(textures::psnr(pixels, decoded, !opaque), 30.0) << r.name;
    }
}

}  // namespace
