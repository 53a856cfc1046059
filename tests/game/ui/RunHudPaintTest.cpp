/*
 * Paints the run HUD and its popups into an image and judges the layout by which pixels differ
 * from a flat grey background. Each test brings a RunScene into the wanted state, paint renders
 * it, and covered turns a screen rectangle into the share of sampled pixels that were drawn on.
 * Thresholds near 0 or 1 then stand for a clear or a filled area.
 */
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Font.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/UiPainter.h"
#include "game/popup/PopupLose.h"
#include "game/popup/PopupWin.h"
#include "game/ui/UI_BeforeLose.h"
#include "game/ui/UI_Energy.h"
#include "game/ui/UI_StartForm.h"
#include "game/ui/UI_Timer.h"
#include "kit/ui/PopupConfirm.h"
#include "tests/engine/render/GlFixture.h"
#include "tests/engine/ui/UiPaintFrame.h"
#include "tests/game/support/RunScene.h"

namespace {

using run_test::RunScene;

constexpr int kW = 1280, kH = 720;
/// What the HUD is drawn over: a flat grey standing for the 3D view.
constexpr float kView = 0.5f;

/// The run's HUD and popups painted offscreen from their real templates. Set NR_HUD_SHOTS to a
/// folder to keep the pictures.
class RunHudPaintTest : public test::GlWindowTest<kW, kH> {
protected:
    static void SetUpTestSuite() {
        // The base set-up runs first and its tear-down last, so the shared font lives entirely
        // within the base fixture's lifetime.
        GlWindowTest::SetUpTestSuite();
        auto loaded = engine::Font::load(test::fontPath());
        ASSERT_TRUE(loaded) << loaded.error();
        font_ = std::move(loaded.value());
    }
    static void TearDownTestSuite() {
        font_.reset();
        GlWindowTest::TearDownTestSuite();
    }

    // The screen size is set before painting so that the layout matches the 1280 by 720 image. A
    // caller can pass a shorter frame to catch an animation near its start.
    engine::Image paint(RunScene& run, const std::string& name, double frame = run_test::kFrame) {
        engine::RenderAssets assets(test::resourceDir().string());
        const engine::SpriteLibrary& sprites = assets.sprites();
        EXPECT_TRUE(assets.spriteStatus()) << assets.spriteStatus().error();
        engine::Draw2D draw(font_);
        auto& ui = engine::ui::UiSystem::of(run.world);
        ui.setScreenSize(engine::Vec2(kW, kH));
        engine::Image shot = test::paintUiFrame(run.world, draw, sprites, kW, kH,
                                                engine::Vec4(kView, kView, kView, 1.f), frame);
        if (const char* dir = std::getenv("NR_HUD_SHOTS"))
            engine::screenshot::writePng((std::filesystem::path(dir) / (name + ".png")).string(), shot);
        return shot;
    }

    static int red(const engine::Image& img, int x, int y) { return int(img.at(x, y) >> 24); }
    static bool untouched(const engine::Image& img, int x, int y) {
        const uint32_t p = img.at(x, y);
        // The grey comes to 128, and a channel may differ by 2, so 126 to 130 counts as
        // background. The low byte, alpha, is not compared.
        const int grey = int(kView * 255.f + 0.5f);
        for (int shift : {24, 16, 8})
            if (std::abs(int((p >> shift) & 0xFF) - grey) > 2) return false;
        return true;
    }
    /// The share of pixels in a rectangle (fractions of the screen) that the interface drew on.
    static double covered(const engine::Image& img, double x0, double y0, double x1, double y1) {
        // Samples every second pixel each way, about a quarter of the area: 0.46 to 0.54 of the
        // width visits x from 588 to 690. The inner loop's step also counts the samples, and an
        // empty rectangle gives 0 instead of a division by zero.
        int drawn = 0, all = 0;
        for (int y = int(y0 * kH); y < int(y1 * kH); y += 2)
            for (int x = int(x0 * kW); x < int(x1 * kW); x += 2, ++all) drawn += untouched(img, x, y) ? 0 : 1;
        return all ? double(drawn) / all : 0.0;
    }

    static inline std::shared_ptr<engine::Font> font_;
};

TEST_F(RunHudPaintTest, DuringAChaseTheClockAndCounterSitAtTheTopAndTheCentreStaysClear) {
    RunScene run;
    run.play(0, 0);
    UI_StartForm::Instance().ShowChase();
    engine::Image intro = paint(run, "hud_chase_intro");
    EXPECT_GT(covered(intro, 0.3, 0.1, 0.7, 0.3), 0.5) << "the intro panel under the top edge";
    EXPECT_EQ(covered(intro, 0.35, 0.4, 0.65, 0.6), 0.0) << "the centre of the screen is the player's";

    UI_Energy::Instance().Show();
    UI_Timer::Instance().StartTime();
    run.runFor(65.0);
    // Three pickups stay short of the 8 items of this level, so the run is not won before the
    // picture is taken.
    for (int i = 0; i < 3; ++i) UI_Energy::Instance().UpdateEnergy();
    engine::Image hud = paint(run, "hud_chase");
    EXPECT_GT(covered(hud, 0.46, 0.03, 0.54, 0.09), 0.5) << "the clock, top centre";
    EXPECT_GT(covered(hud, 0.03, 0.04, 0.17, 0.12), 0.5) << "the counter, top left";
    EXPECT_EQ(covered(hud, 0.0, 0.2, 1.0, 1.0), 0.0) << "nothing else of this HUD below the top band";
}

TEST_F(RunHudPaintTest, TheBannerShowsTheMonsterOverTheCleanedHud) {
    RunScene run;
    run.play(0, 0);
    UI_Timer::Instance().StartTime();
    UI_BeforeLose::Instance().Show();
    engine::Image banner = paint(run, "hud_banner");
    EXPECT_GT(covered(banner, 0.0, 0.0, 1.0, 1.0), 0.99) << "a veil over the whole view";
    // The portrait of the map's monster, lit orange, in the middle.
    const uint32_t p = banner.at(kW / 2 - 80, kH / 2 - 10);
    EXPECT_GT(int(p >> 24), 120);
    // The red test alone would pass on the bare background, where red is 128. Asking for red to
    // exceed blue by more than 60 rules out grey.
    EXPECT_GT(int(p >> 24) - int((p >> 8) & 0xFF), 60);
}

TEST_F(RunHudPaintTest, PopupsScaleInOverADarkenedView) {
    // The popup is opened through a function because its instance has to be looked up after the
    // case's own scene exists.
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"popup_win", [] { PopupWin::Instance().Show(); }},
        {"popup_lose", [] { PopupLose::Instance().Show(); }},
        {"popup_confirm",
         [] {
             PopupConfirm::Instance().Show(
                 "MESSAGES", "UNLOCK NEW MAP", [] {}, nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case keeps an earlier popup out of the next picture.
        RunScene run;
        ASSERT_TRUE(run.world.instantiate("templates/ui/PopupConfirm"));
        GameContext::CurrentMapOwner = MapModels::GetOwner(0);
        UI_Timer::Instance().StartTime();
        run.runFor(42.0);
        c.open();
        // One sixtieth of a second catches the opening at its start. The backdrop must be nearly
        // clear then too, since a darkened pixel also counts as drawn.
        engine::Image opening = paint(run, std::string(c.name) + "_opening", 1.0 / 60.0);
        EXPECT_LT(covered(opening, 0.3, 0.25, 0.7, 0.35), 0.1) << "the panel starts from nothing";
        run.runFor(3.0);
        engine::Image open = paint(run, c.name);
        const int corner = red(open, 10, kH - 10);
        // A fifth of 127.5 is 25.5, so with the tolerance of 6 the corner's red may be 20 to 31.
        EXPECT_NEAR(corner, kView * 255.f * 0.2f, 6) << "the backdrop lets 20 % of the view through";
        EXPECT_GT(covered(open, 0.35, 0.25, 0.65, 0.75), 0.99) << "the panel in the middle";
    }
}

}  // namespace
