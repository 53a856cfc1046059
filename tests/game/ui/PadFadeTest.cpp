/*
 * Checks that the on-screen controls fade out when a controller is used and return at a touch or a
 * mouse click. One world goes through the scripted inputs in order, and each step starts from the
 * state the previous one left, so reordering the list changes what the steps prove.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/AlphaGroup.h"
#include "tests/game/support/FlowWorld.h"

namespace {

// The on-screen controls of the run, from the game scene's own templates.
const std::vector<std::string> kTouchControls = {"HudControls/MoveStick",
                                                 "HudControls/ButtonAttack",
                                                 "HudControls/ButtonGrenade",
                                                 "HudControls/ButtonSwitchWeapon",
                                                 "HudButtons/HudButtonsPanel/ButtonPause",
                                                 "HudButtons/HudButtonsPanel/Boosters"};

float alphaOf(const flow::FlowWorld& w, const std::string& path) {
    const auto* g = w.object(path)->getComponent<engine::ui::AlphaGroup>();
    // An element without a group counts as fully visible, so it passes where 1 is expected and
    // fails where 0 is.
    return g ? g->alpha : 1.0f;
}

TEST(PadFade, TheTouchControlsFadeWithAControllerInUseAndComeBackAtTheNextTouch) {
    flow::FlowWorld w;
    w.startRun(0);
    w.run(0.5);
    for (const auto& c : kTouchControls) EXPECT_FLOAT_EQ(alphaOf(w, c), 1.0f) << c;
    struct Step {
        const char* what;
        const char* script;
        float alpha;
    };
    // The key step tells something only because the controller button before it has already
    // brought the alpha down to 0.
    const Step steps[] = {
        {"a resting stick is no use of the controller", "f0 axis leftx 0.1\n", 1.0f},
        {"a controller button", "f0 button y tap\n", 0.0f},
        {"a key leaves it as it is", "f0 key W tap\n", 0.0f},
        {"a touch", "f0 touch tap 0 960 300\n", 1.0f},
        {"a stick pushed", "f0 axis rightx 0.8\nf5 axis rightx 0\n", 0.0f},
        {"a mouse click", "f0 mouse click left 960 300\n", 1.0f},
    };
    for (const Step& s : steps) {
        w.play(s.script);
        w.run(0.5);
        for (const auto& c : kTouchControls) EXPECT_FLOAT_EQ(alphaOf(w, c), s.alpha) << s.what << ": " << c;
    }
    EXPECT_FLOAT_EQ(alphaOf(w, "HudControls/Crosshair"), 1.0f) << "the crosshair is no touch control";
}

}  // namespace
