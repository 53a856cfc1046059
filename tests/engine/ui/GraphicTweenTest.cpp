/*
 * Runs opacity and colour tweens on UI graphics next to a transform tween, and checks them against
 * the time scale and against the loss of their target. At 60 frames a second a tween of 0.3 s
 * takes 18 frames, so nine frames are its middle. Both tests work on the shared UI scene.
 */
#include "tests/engine/ui/UiFixture.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/GraphicTweens.h"
#include "engine/ui/Image.h"

namespace {

using GraphicTweenTest = test::UiScene;

// A popup opening over a paused game: the backdrop fades in while the panel scales up, both on
// real time; the paused game's own scaled tweens wait.
TEST_F(GraphicTweenTest, BackdropFadesAndPanelScalesOnRealTimeWhilePaused) {
    auto w = load();
    engine::GameObject* backdrop = w->find("Popups")->findChild("Backdrop");
    auto* image = backdrop->getComponent<engine::ui::Image>();
    engine::GameObject* panel = w->find("Hud/Attack");
    w->setTimeScale(0.0);
    panel->transform().setLocalScale(engine::Vec3(0.f));
    engine::Tweens::of(*w).localScale(*panel, engine::Vec3(1.f), 0.3).realTime();
    backdrop->setActive(true);
    engine::ui::tweenAlpha(*image, 0.f, 0.0);
    EXPECT_FLOAT_EQ(image->alpha(), 0.f) << "a zero duration sets the opacity at once";
    engine::ui::tweenAlpha(*image, 0.7f, 0.3).realTime();
    // Only a marker that the colour tween completed; it has nothing to do with the timer's own
    // alpha.
    float colourAlpha = 1.f;
    auto* timer = w->find("Hud/Timer")->getComponent<engine::ui::Graphic>();
    engine::ui::tweenColor(*timer, engine::Vec4(1.f, 0.f, 0.f, 0.5f), 0.3).onComplete([&] {
        colourAlpha = 0.f;
    });
    // Halfway: 0.7 * 0.5 = 0.35 for the backdrop and 0.5 for the panel.
    test::runFrames(*w, 9, 1.0 / 60.0);
    EXPECT_NEAR(image->alpha(), 0.35f, 1e-4f);
    EXPECT_NEAR(panel->transform().localScale().x, 0.5f, 1e-4f);
    EXPECT_EQ(timer->color, engine::Vec4(1.f)) << "scaled tweens wait while the game is paused";
    test::runFrames(*w, 9, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(image->alpha(), 0.7f);
    EXPECT_EQ(engine::ui::UiSystem::of(*w).hitTest({100, 100}), backdrop)
        << "the backdrop now blocks the HUD";
    w->setTimeScale(1.0);
    test::runFrames(*w, 20, 1.0 / 60.0);
    EXPECT_EQ(timer->color, engine::Vec4(1.f, 0.f, 0.f, 0.5f));
    EXPECT_FLOAT_EQ(colourAlpha, 0.f);
}

TEST_F(GraphicTweenTest, AGraphicRemovedDuringItsTweenIsLeftAlone) {
    auto w = load();
    engine::GameObject* pause = w->find("Hud/Pause");
    auto* image = pause->getComponent<engine::ui::Image>();
    engine::ui::tweenAlpha(*image, 0.f, 1.0);
    test::runFrames(*w, 5, 1.0 / 60.0);
    // Removes the component but keeps its object, with most of the tween still to run. The frames
    // after it pass the tween's end, so neither its steps nor its finish may touch the image.
    w->destroy(image);
    test::runFrames(*w, 60, 1.0 / 60.0);
    EXPECT_EQ(pause->getComponent<engine::ui::Image>(), nullptr);
}

}  // namespace
