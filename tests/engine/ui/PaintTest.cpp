/*
 * Renders interface scenes in a 640 by 360 GL window and checks single pixels against the layout.
 * SetUp fills a temporary folder with the built atlas, the HUD template and a scene of its own;
 * each test builds a World on that folder, changes it or taps in it, and hands it to paint(),
 * which runs one frame and returns the picture. Layout units are scaled by height / 1080. Scene
 * positions count upwards but image rows count downwards, so a height of 120 units becomes row 360
 * - 120 / 3 = 320.
 */
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/Platform.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiPainter.h"
#include "tests/engine/render/GlFixture.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/engine/ui/UiPaintFrame.h"

using engine::Vec2;

namespace {

// A third of 1920x1080 in both directions, so the 200 unit pause button covers about 67 pixels.
constexpr int kW = 640, kH = 360;

// Paints a small interface with the generated atlas offscreen and reads the pixels back.
class PaintTest : public test::GlWindowTest<kW, kH> {
protected:
    // The component types are registered before a scene is read, because the JSON refers to them
    // by name. The copies keep their sub-folders, since the world and the sprite library look
    // files up below this root.
    void SetUp() override {
        engine::ui::registerUiComponents(engine::TypeRegistry::global());
        namespace fs = std::filesystem;
        fs::create_directories(dir.path() / "sprites");
        fs::path built = test::resourceDir();
        for (const char* f : {"ui.json", "ui.png", "index.txt"})
            fs::copy_file(built / "sprites" / f, dir.path() / "sprites" / f);
        fs::create_directories(dir.path() / "templates/ui");
        fs::copy_file(built / "templates/ui/TestHud.json", dir.path() / "templates/ui/TestHud.json");
        dir.write("scenes/Shot.json",
                  R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas"}], "children": [
          {"name": "Night", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            {"type": "Image", "color": [0.05, 0.05, 0.08, 1]}]},
          {"name": "Pause", "position": [-40, -40, 0], "components": [
            {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1], "size": [200, 200]},
            {"type": "Image", "sprite": "button_round"}], "children": [
            {"name": "Icon", "components": [{"type": "RectTransform", "size": [110, 110]}, {"type": "Image", "sprite": "pause_icon"}]}]},
          {"name": "Bar", "position": [0, 120, 0], "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "size": [1000, 80]},
            {"type": "Image", "color": [0.45, 1.0, 0.40, 1], "imageType": "filled", "fillAmount": 0.5}]},
          {"name": "Title", "components": [{"type": "RectTransform", "size": [900, 200]},
            {"type": "Text", "text": "NIGHT RUN", "fontSize": 120}]}]}]})");
    }

    // Failures are reported with EXPECT because gtest's ASSERT macros cannot leave a function that
    // returns a value. The font, assets and Draw2D live only for this call, which is enough
    // because paintUiFrame removes its painter before it returns.
    engine::Image paint(engine::World& w) {
        auto loaded = engine::Font::load(test::fontPath());
        EXPECT_TRUE(loaded) << loaded.error();
        auto font = std::move(loaded).valueOr(nullptr);
        engine::RenderAssets assets(dir.path().string());
        const engine::SpriteLibrary& sprites = assets.sprites();
        EXPECT_TRUE(assets.spriteStatus()) << assets.spriteStatus().error();
        engine::Draw2D draw(font);
        engine::ui::UiSystem& ui = engine::ui::UiSystem::of(w);
        ui.setScreenSize(Vec2(kW, kH));
        engine::Image img = test::paintUiFrame(w, draw, sprites, kW, kH, engine::Vec4(1, 0, 1, 1));
        // Each call writes to the same path, so run a single test to keep its picture.
        if (const char* out = std::getenv("NR_UI_SHOT")) engine::screenshot::writePng(out, img);
        return img;
    }

    // Red is in the top byte and c runs from 0 for red to 3 for alpha: with c = 1 the shift is 16,
    // and 0x336699FF gives 0x66.
    static int channel(const engine::Image& img, int x, int y, int c) {
        return int((img.at(x, y) >> (24 - 8 * c)) & 0xFF);
    }

    test::TempDir dir;
};

TEST_F(PaintTest, TheInterfaceDrawsWhereItIsLaidOut) {
    engine::World w({dir.path()});
    engine::ui::UiSystem::of(w);
    ASSERT_TRUE(w.loadSceneNow("Shot"));
    engine::Image img = paint(w);
    const float k = kH / 1080.f;
    // The filled bar: green on its first half, the dark background on the second.
    int barY = int(kH - 120 * k);
    // The bar is 1000 units wide, so 250 units either side of the middle is the centre of each
    // half: columns 236 and 403. Green is 255 where the bar is filled and about 13 (0.05 * 255)
    // where the background shows.
    EXPECT_GT(channel(img, int(kW / 2 - 250 * k), barY, 1), 200);
    EXPECT_LT(channel(img, int(kW / 2 + 250 * k), barY, 1), 40);
    // The pause icon: its white bars sit a little left and right of the button's centre.
    Vec2 pause(kW - (40 + 100) * k, (40 + 100) * k);
    // The button's centre is at about (593, 46), and 15 units are 5 pixels, enough to step from
    // the gap onto a bar.
    EXPECT_GT(channel(img, int(pause.x - 15 * k), int(pause.y), 0), 200);
    EXPECT_LT(channel(img, int(pause.x), int(pause.y), 0), 120)
        << "between the bars the dark button face shows";
    // The title: some of the middle row is white text.
    int white = 0;
    // Only a count over the middle half of the row is asked for, so small changes in glyph shape
    // or position do not fail the test.
    for (int x = kW / 4; x < 3 * kW / 4; ++x)
        if (channel(img, x, kH / 2, 0) > 220 && channel(img, x, kH / 2, 2) > 220) ++white;
    EXPECT_GT(white, 20);
    // Nothing was left undrawn: the magenta clear colour is covered everywhere.
    EXPECT_FALSE(channel(img, 5, 5, 0) > 200 && channel(img, 5, 5, 2) > 200 && channel(img, 5, 5, 1) < 50);
}

TEST_F(PaintTest, HiddenElementsDrawNothing) {
    engine::World w({dir.path()});
    engine::ui::UiSystem::of(w);
    ASSERT_TRUE(w.loadSceneNow("Shot"));
    w.find("Hud/Bar")->setActive(false);
    engine::Image img = paint(w);
    // This is the point that is green in the test above; with the bar inactive, Night shows there.
    EXPECT_LT(channel(img, int(kW / 2 - 250 * kH / 1080.f), int(kH - 120 * kH / 1080.f), 1), 40);
}

// The test HUD of the content: it loads with every sprite it names, draws, and its pause button
// opens a pause panel whose resume button closes it again.
TEST_F(PaintTest, TheTestHudWorks) {
    engine::World w({dir.path()});
    engine::ui::UiSystem& ui = engine::ui::UiSystem::of(w);
    auto hud = w.instantiate("templates/ui/TestHud");
    ASSERT_TRUE(hud) << hud.error();
    ui.setScreenSize(Vec2(kW, kH));
    // Takes a new dump on each call, because a tap changes which nodes are visible. A missing name
    // records a failure and gives (-1, -1), a point off the screen.
    auto centreOf = [&](const std::string& name) {
        nlohmann::json dump = ui.dump();
        for (const auto& n : dump["nodes"])
            if (n["name"] == name && n["visible"] == true)
                return Vec2(n["center"][0].get<float>(), n["center"][1].get<float>());
        ADD_FAILURE() << "no visible " << name;
        return Vec2(-1.f);
    };
    engine::GameObject* panel = hud.value()->findChild("PausePanel");
    ui.tap(centreOf("Pause"));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(ui.hitTest(centreOf("Attack")), panel) << "the open panel covers the HUD";
    engine::Image img = paint(w);
    Vec2 resume = centreOf("Resume");
    // The button is about 120 by 37 pixels here, so 40 left and 8 up is still on its face, while
    // 60 up is beyond its edge.
    EXPECT_GT(channel(img, int(resume.x) - 40, int(resume.y) - 8, 1), 150) << "the resume button is green";
    EXPECT_LT(channel(img, int(resume.x), int(resume.y) - 60, 1), 60) << "the panel around it is dark";
    ui.tap(centreOf("Resume"));
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
