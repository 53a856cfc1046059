/*
 * Drives a started run with scripted keys, taps and app events. It checks that H switches the
 * listed HUD elements between a hundredth of their size and full size, and that Escape or a move
 * to the background pauses the game. A pause shows as a time scale of 0 with the popup open, and
 * the resume button has to bring the scale back to 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/platform/AppEvents.h"
#include "tests/game/support/FlowWorld.h"

namespace {

// Elements of three templates of the game scene: its own buttons, the run HUD and the controls.
const std::vector<std::string> kListed = {"HudButtons/HudButtonsPanel/ButtonPause",
                                          "HudButtons/HudButtonsPanel/Boosters", "HudRun/RunHud/Timer",
                                          "HudControls/ButtonAttack", "HudControls/MoveStick"};

float scaleOf(const flow::FlowWorld& w, const std::string& path) {
    return w.object(path)->transform().localScale().x;
}

TEST(Marketing, HShrinksTheListedElementsAndBringsThemBackAtFullSize) {
    flow::FlowWorld w;
    w.startRun(0);
    // Starting one element at half size shows that the second press sets the scale to 1 and does
    // not restore the earlier 0.5.
    w.object(kListed[1])->transform().setLocalScale(engine::Vec3(0.5f));
    w.play("f0 key H tap");
    w.run(0.1);
    for (const auto& e : kListed) EXPECT_FLOAT_EQ(scaleOf(w, e), 0.01f) << e;
    w.play("f0 key H tap");
    w.run(0.1);
    for (const auto& e : kListed) EXPECT_FLOAT_EQ(scaleOf(w, e), 1.0f) << e;
}

TEST(Marketing, EscapePausesAndPausingAgainKeepsTheGameStill) {
    flow::FlowWorld w;
    w.startRun(0);
    w.run(1.0);  // the scene's consent step has given the time scale back
    // The second Escape comes while the popup is already open and must not act as a resume, so the
    // scale is checked twice.
    w.play("f0 key Escape tap\nf10 key Escape tap");
    w.run(0.1);
    EXPECT_EQ(w.world->time().timeScale, 0.0);
    EXPECT_TRUE(w.shown("PopupPause/Panel"));
    w.run(0.3);
    EXPECT_EQ(w.world->time().timeScale, 0.0);
    w.tap("PopupPause/Panel/ButtonResume");
    EXPECT_EQ(w.world->time().timeScale, 1.0);
}

TEST(Marketing, LeavingForTheBackgroundPausesARunInPlayOnly) {
    flow::FlowWorld w;
    w.startRun(0);
    w.run(1.0);
    engine::AppEvents::dispatch(engine::AppEvent::DidEnterBackground);
    w.run(0.1);
    EXPECT_EQ(w.world->time().timeScale, 0.0);
    EXPECT_TRUE(w.shown("PopupPause/Panel"));
    w.tap("PopupPause/Panel/ButtonResume");
    EXPECT_EQ(w.world->time().timeScale, 1.0);
    engine::AppEvents::dispatch(engine::AppEvent::DidEnterForeground);  // coming back pauses nothing
    w.run(0.6);
    EXPECT_EQ(w.world->time().timeScale, 1.0);
}

}  // namespace
