/*
 * Draws small scenes into an offscreen window and checks the pixels read back, so clipping,
 * blending, partial fills, nine-slices and text are judged by what shows on screen. SetUp clears
 * the window and opens a batch with begin, a test adds shapes to it, and finish ends the batch and
 * captures the result. Tests that draw several scenes clear and call begin again for each one. The
 * font is loaded once and shared by the suite, while each test gets its own Draw2D. The last test
 * stands apart: it uses no window and checks text measuring, wrapping and UTF-8 decoding.
 */
#include "engine/render/Draw2D.h"

#include <GLES3/gl3.h>

#include <cstdlib>

#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/GlFixture.h"

namespace engine {
namespace {

class Draw2DTest : public test::GlTest {
protected:
    static void SetUpTestSuite() {
        test::GlTest::SetUpTestSuite();
        auto loaded = Font::load(test::fontPath());
        ASSERT_TRUE(loaded) << loaded.error();
        font_ = std::move(loaded.value());
    }
    static void TearDownTestSuite() {
        // The suite's reference to the font is dropped while the window and its GL context still
        // exist.
        font_.reset();
        test::GlTest::TearDownTestSuite();
    }
    void SetUp() override {
        draw = std::make_unique<Draw2D>(font_);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        draw->begin(kWidth, kHeight);
    }
    Image finish() {
        // Shapes are gathered into batches, so the batch has to end before the capture or the last
        // of them could be missing from it.
        draw->end();
        return grab();
    }

    static inline std::shared_ptr<Font> font_;
    std::unique_ptr<Draw2D> draw;
};

TEST_F(Draw2DTest, RectanglesClipAndBlend) {
    draw->fillRect({10, 10, 40, 20}, {1, 0, 0, 1});
    draw->pushClip({100, 0, 20, 200});
    draw->fillRect({80, 40, 100, 20}, {0, 1, 0, 1});  // only x 100..120 shows
    // Without this the squares at x 200 would fall outside the clip of x 100 to 120 and vanish.
    draw->popClip();
    draw->fillRect({200, 100, 20, 20}, {1, 1, 1, 1});
    draw->fillRect({200, 100, 20, 20}, {0, 0, 1, 0.5f});  // half blue over white
    const Image img = finish();
    EXPECT_EQ(img.at(11, 11), 0xFF0000FFu);
    EXPECT_EQ(img.at(50, 11), 0x000000FFu);  // right edge is exclusive
    EXPECT_EQ(img.at(90, 45), 0x000000FFu);
    EXPECT_EQ(img.at(110, 45), 0x00FF00FFu);
    EXPECT_EQ(img.at(125, 45), 0x000000FFu);
    // Half blue over white leaves red at 255 * 0.5, about 127, while blue gets half from each
    // layer and stays at 255.
    const Rgb mixed = pixel(img, 210, 110);
    EXPECT_NEAR(mixed.r, 127, 2);
    EXPECT_NEAR(mixed.b, 255, 1);
    EXPECT_EQ(draw->drawCalls(), 3);  // the clip splits the batch in three
}

TEST_F(Draw2DTest, FilledImagesCoverTheirAmount) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        float amount;
        std::vector<std::pair<glm::ivec2, bool>> probes;  // in a 100x100 square at (100, 40)
    };
    // Horizontal fills start at the left: 0.3 covers x 0 to 30, so 10 is filled and 40 is not, and
    // End covers 70 to 100 instead. Vertical fills start at the bottom, and y runs downwards, so
    // 0.25 covers y 75 to 100. Radial End turns anticlockwise from the top. A radial 0.9 is 324
    // degrees, which leaves a 36 degree gap just left of the top: (45, 5) lies in it, (55, 5) does
    // not.
    const std::vector<Case> cases = {
        {FillMethod::Horizontal, FillOrigin::Start, 0.3f, {{{10, 50}, true}, {{40, 50}, false}}},
        {FillMethod::Horizontal, FillOrigin::End, 0.3f, {{{90, 50}, true}, {{60, 50}, false}}},
        {FillMethod::Vertical, FillOrigin::Start, 0.25f, {{{50, 90}, true}, {{50, 60}, false}}},
        {FillMethod::Vertical, FillOrigin::End, 0.25f, {{{50, 10}, true}, {{50, 40}, false}}},
        // Clockwise from the top: a quarter is the top-right quadrant.
        {FillMethod::Radial360,
         FillOrigin::Start,
         0.25f,
         {{{70, 30}, true}, {{30, 30}, false}, {{70, 70}, false}}},
        {FillMethod::Radial360, FillOrigin::End, 0.25f, {{{30, 30}, true}, {{70, 30}, false}}},
        {FillMethod::Radial360,
         FillOrigin::Start,
         0.9f,
         {{{30, 70}, true}, {{45, 5}, false}, {{55, 5}, true}}},
        {FillMethod::Horizontal, FillOrigin::Start, 0.0f, {{{1, 50}, false}}},
        {FillMethod::Radial360, FillOrigin::Start, 1.0f, {{{1, 1}, true}, {{98, 1}, true}}},
    };
    for (const Case& c : cases) {
        // Each case starts from black, or the fill of the case before would make its empty probes
        // look filled.
        glClear(GL_COLOR_BUFFER_BIT);
        draw->begin(kWidth, kHeight);
        // The case relies on a Sprite without a texture being drawn in the plain tint, here white.
        draw->drawSpriteFilled({100, 40, 100, 100}, Sprite{}, {1, 1, 1, 1}, c.method, c.origin, c.amount);
        const Image img = finish();
        for (const auto& [p, filled] : c.probes) {
            EXPECT_EQ(pixel(img, 100 + p.x, 40 + p.y).r > 128, filled)
                << int(c.method) << "/" << int(c.origin) << " amount " << c.amount << " at " << p.x << ","
                << p.y;
        }
    }
}

TEST_F(Draw2DTest, NineSliceKeepsCornersAndStretchesTheCentre) {
    // A 3x3 image: red corners, green edges, blue centre, with one-pixel borders.
    const std::uint32_t R = 0xFF0000FF, G = 0x00FF00FF, B = 0x0000FFFF;
    const std::uint32_t src[9] = {R, G, R, G, B, G, R, G, R};
    std::vector<std::uint8_t> px;
    for (std::uint32_t c : src)
        px.insert(px.end(), {std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8), 255});
    // With smoothing the three colours would blend where they meet, and the exact comparisons
    // below need them pure.
    Texture::Options nearest;
    nearest.smooth = false;
    Sprite s{"panel", std::make_shared<Texture>(3, 3, 4, px, nearest), {0, 0}, {1, 1}, {3, 3}, {1, 1, 1, 1}};
    // The panel covers x 20 to 139 and y 20 to 79. With one-pixel borders the centre is stretched
    // from 1 x 1 to 118 x 58.
    draw->drawSprite({20, 20, 120, 60}, s, {1, 1, 1, 1});
    const Image img = finish();
    EXPECT_EQ(img.at(20, 20), R);  // corner stays one pixel
    EXPECT_EQ(img.at(139, 79), R);
    EXPECT_EQ(img.at(80, 20), G);  // top edge stretched
    EXPECT_EQ(img.at(20, 50), G);
    EXPECT_EQ(img.at(22, 22), B);  // centre starts right after the border
    EXPECT_EQ(img.at(137, 77), B);
}

TEST_F(Draw2DTest, TextHasOutlineAndShadowAndFollowsAlignment) {
    TextStyle style;
    style.size = 48;
    style.color = {1, 1, 1, 1};
    style.outline = 3;
    style.outlineColor = {1, 0, 0, 1};
    style.shadowOffset = {6, 6};
    style.shadowColor = {0, 0, 1, 1};
    style.align = TextAlign::Center;
    style.valign = TextVAlign::Middle;
    draw->drawText({0, 0, float(kWidth), float(kHeight)}, "I", style);
    const Image img = finish();
    // Setting the variable saves the picture for a look by eye; the checks below run either way.
    if (const char* out = std::getenv("NR_SHOT")) screenshot::writePng(out, img);
    // Walk the middle row: the glyph's stem is white, ringed by red, with blue shadow to the right.
    const int y = kHeight / 2;
    // redLeft is overwritten until the first white pixel, so it ends as the red nearest the stem.
    // blueRight counts only after white has been seen and ends as the farthest blue. A colour that
    // is not found stays at -1 and fails its check.
    int firstWhite = -1, lastWhite = -1, redLeft = -1, blueRight = -1;
    for (int x = 0; x < kWidth; ++x) {
        const Rgb p = pixel(img, x, y);
        if (p.r > 200 && p.g > 200 && p.b > 200) {
            if (firstWhite < 0) firstWhite = x;
            lastWhite = x;
        } else if (p.r > 200 && p.g < 60 && firstWhite < 0) {
            redLeft = x;
        } else if (p.b > 200 && p.r < 60 && lastWhite >= 0) {
            blueRight = x;
        }
    }
    ASSERT_GE(firstWhite, 0);
    EXPECT_NEAR((firstWhite + lastWhite) / 2.0, kWidth / 2.0, 4.0);  // centred
    EXPECT_GE(redLeft, firstWhite - 5);                              // the outline hugs the stem
    // The shadow is moved 6 pixels to the right and the outline is 3 wide, so blue is left showing
    // beyond the red.
    EXPECT_GT(blueRight, lastWhite + 2);                             // the shadow peeks out beside it
    EXPECT_EQ(draw->drawCalls(), 1);                                 // three passes, one texture, one call
}

TEST_F(Draw2DTest, TextAndSpritesComeBackAfterAContextLoss) {
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
    Sprite s{"quad", std::make_shared<Texture>(2, 2, 4, px), {0, 0}, {1, 1}, {2, 2}, {0, 0, 0, 0}};
    // Both calls use the same sprite, font and Draw2D. The test rebuilds none of them after the
    // loss, so they have to restore their own GL objects.
    auto scene = [&] {
        glClear(GL_COLOR_BUFFER_BIT);
        draw->begin(kWidth, kHeight);
        draw->drawSprite({10, 10, 60, 60}, s, {1, 1, 1, 1});
        TextStyle style;
        style.size = 40;
        style.outline = 2;
        draw->drawText({80, 10, 200, 60}, "12:34", style);
        return finish();
    };
    // SetUp left a batch open, and scene begins one of its own.
    draw->end();
    const Image before = scene();
    const Status remade = platform().recreateContext();
    ASSERT_TRUE(remade) << remade.error();
    const Image after = scene();
    // Two blank pictures would also be equal, so this first makes sure that the red top-left texel
    // was drawn.
    EXPECT_GT(pixel(after, 20, 20).r, 200);
    EXPECT_TRUE(before.pixels == after.pixels);
}

TEST(Font, MeasuresWrapsAndDecodes) {
    auto loaded = Font::load(test::fontPath());
    ASSERT_TRUE(loaded) << loaded.error();
    auto font = std::move(loaded.value());
    const glm::vec2 one = font->measure("00:00", 36);
    const glm::vec2 twice = font->measure("00:0000:00", 36);
    EXPECT_GT(one.x, 60.0f);
    EXPECT_NEAR(twice.x, 2 * one.x, 1.0f);
    EXPECT_NEAR(font->measure("00:00", 72).x, 2 * one.x, 1.0f);
    // The second line adds one line step, the size of 36 times a spacing of 1.0.
    EXPECT_NEAR(font->measure("a\nb", 36, 0, 1.0f).y, one.y + 36, 0.5f);

    const auto lines = font->layout("watch the ads for three diamonds", 36, 260);
    // With a single line the width check below would not show that anything was wrapped.
    ASSERT_GT(lines.size(), 1u);
    for (const auto& l : lines) EXPECT_LE(l.width, 260.0f);
    // A word wider than the box gets a line of its own instead of being lost.
    const auto lone = font->layout("supercalifragilistic", 36, 40);
    ASSERT_EQ(lone.size(), 1u);
    EXPECT_EQ(lone[0].text, U"supercalifragilistic");

    EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE2\x82\xAC"), U"a\u00E9\u20AC");
    EXPECT_EQ(decodeUtf8("x\xC3"), U"x\uFFFD");  // cut short
    EXPECT_EQ(decodeUtf8("\xFFy"), U"\uFFFDy");  // not UTF-8 at all
    // 0xE2 announces two more bytes, but "(" is not one of them. The broken start gives one
    // replacement character, "(" is kept, and the stray 0xA1 gives another.
    EXPECT_EQ(decodeUtf8("\xE2(\xA1"), U"\uFFFD(\uFFFD");

    const auto missing = Font::load("/nonexistent.ttf");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find("/nonexistent.ttf"), std::string::npos);
}

}  // namespace
}  // namespace engine
