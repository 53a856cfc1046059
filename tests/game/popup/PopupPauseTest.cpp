/*
 * Plays a run in the real game scene and checks what pausing stops, what keeps moving and how each
 * way out of the pause popup restores the game. The `Pause` fixture starts the run and lets two
 * seconds pass before each test, so the tests begin with the HUD already up. They then tap
 * buttons, or call the popup directly, and advance time with `run`. `PauseLeave` reuses the same
 * fixture for the buttons that load a scene.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "ads/AdsManager.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/booster/BoosterProtectTime.h"
#include "game/player/P_Controller.h"
#include "game/player/P_Protect.h"
#include "game/popup/PopupPause.h"
#include "game/ui/UI_Timer.h"
#include "tests/game/support/FlowWorld.h"

namespace {

const std::string kPanel = "PopupPause/Panel";
// Roots of the three HUD groups, which the two checks below walk together.
const char* const kHud[] = {"HudButtons/HudButtonsPanel", "HudRun/RunHud", "HudControls"};

/// A run of the first map in the real game scene, its ads ready.
class Pause : public ::testing::Test {
protected:
    void SetUp() override {
        w.startRun(0);
        w.run(2.0);
    }
    double timeScale() const { return w.world->time().timeScale; }
    float panelScale() const { return w.object(kPanel)->transform().localScale().x; }
    bool hudShown() const {
        for (const char* h : kHud)
            if (!w.shown(h)) return false;
        return true;
    }
    // Not the opposite of `hudShown`: with only some groups visible both return false, so a
    // half-hidden HUD fails either check.
    bool hudHidden() const {
        for (const char* h : kHud)
            if (w.shown(h)) return false;
        return true;
    }
    flow::FlowWorld w;
};

TEST_F(Pause, TheGameStandsStillWhileThePopupOpensOnRealTimeAndResumeBringsItBack) {
    const std::string mrec = AdsManager::Instance().AdMRecId;
    ASSERT_TRUE(hudShown());
    w.tap("HudButtons/HudButtonsPanel/ButtonPause");
    // Checked before any frame runs: the tap itself must stop the game.
    EXPECT_EQ(timeScale(), 0.0);
    const double gameTime = w.world->time().time;
    w.run(0.4);
    EXPECT_FLOAT_EQ(panelScale(), 1.0f) << "the opening animation ran while the game stood still";
    EXPECT_EQ(w.world->time().time, gameTime);
    EXPECT_TRUE(hudHidden());
    EXPECT_TRUE(w.inlineShown(mrec));

    // Escape while open opens it again: still paused.
    w.play("f0 key Escape tap");
    w.run(0.4);
    EXPECT_EQ(timeScale(), 0.0);
    EXPECT_TRUE(w.shown(kPanel));

    w.tap(kPanel + "/ButtonResume");
    EXPECT_EQ(timeScale(), 1.0);
    w.run(0.5);
    EXPECT_FALSE(w.shown(kPanel));
    EXPECT_TRUE(hudShown());
    EXPECT_FALSE(w.inlineShown(mrec));
    // A tween default left on the unscaled clock would let later game tweens run on through the
    // next pause.
    EXPECT_EQ(engine::Tweens::of(*w.world).defaultClock(), engine::TweenClock::Scaled);
}

TEST_F(Pause, TimedRoutinesOfTheRunStandStillWhilePaused) {
    P_Controller::Instance().BoosterProtect();
    UI_Timer::Instance().StartTime();
    w.run(2.0);
    const P_Protect* shield = P_Controller::Instance().Protect.get();
    ASSERT_TRUE(shield && shield->IsProtect());
    const std::string label = "HudButtons/HudButtonsPanel/Boosters/ButtonProtect/Time";
    EXPECT_EQ(w.text(label), "8");
    const int clock = UI_Timer::Instance().TotalTime;

    PopupPause::Instance().Show();
    // Far longer than the 8 seconds the shield has left, so a routine counting real time would
    // have ended it here.
    w.run(20.0);
    EXPECT_TRUE(shield->IsProtect());
    EXPECT_EQ(BoosterProtectTime::Instance().TotalTime, 8);
    EXPECT_EQ(UI_Timer::Instance().TotalTime, clock);

    PopupPause::Instance().OnClickResume();
    // The 8 remaining seconds plus two frames of slack, too little for the run clock to count a
    // ninth second, hence `clock + 8` below.
    w.run(8.0 + 2 * flow::kFrame);
    EXPECT_FALSE(shield->IsProtect());
    EXPECT_FALSE(w.object(label)->activeSelf());
    EXPECT_EQ(UI_Timer::Instance().TotalTime, clock + 8);
}

struct Leave {
    const char* name;
    const char* button;
    const char* scene;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const Leave& c, std::ostream* os) {
    *os << c.name;
}

class PauseLeave : public Pause, public ::testing::WithParamInterface<Leave> {};

TEST_P(PauseLeave, GoesWhereTheFlowSaysWithTheGameRunningAgain) {
    const auto owner = GameContext::CurrentMapOwner;
    // Turns false once the old popup is destroyed. A replay goes from GameScene to GameScene, so
    // the scene name alone could not show that a load took place.
    const engine::Ref<PopupPause> before(&PopupPause::Instance());
    w.tap("HudButtons/HudButtonsPanel/ButtonPause");
    w.run(0.4);
    w.tap(kPanel + "/Row/" + GetParam().button);
    // Time must run again at the tap, one frame before the new scene is checked.
    EXPECT_EQ(timeScale(), 1.0);
    EXPECT_EQ(engine::Tweens::of(*w.world).defaultClock(), engine::TweenClock::Scaled);
    w.run(flow::kFrame);
    EXPECT_EQ(w.world->activeSceneName(), GetParam().scene);
    EXPECT_FALSE(before) << "the scene was loaded anew";
    EXPECT_EQ(GameContext::CurrentMapOwner, owner) << "a replay plays the same map and level";
}

INSTANTIATE_TEST_SUITE_P(Buttons, PauseLeave,
                         ::testing::Values(Leave{"Home", "ButtonHome", "MenuScene"},
                                           Leave{"ReplayWithoutTheLoadingScene", "ButtonReplay",
                                                 "GameScene"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The settings popup opens from the pause popup, so both its tweens (and the backdrop's, which
// starts when the panel's ends) must run while the game stands still.
TEST_F(Pause, TheSettingsOpenAndCloseWhileTheGameStandsStill) {
    w.tap("HudButtons/HudButtonsPanel/ButtonPause");
    w.run(0.4);
    w.tap(kPanel + "/Row/ButtonSettings");
    w.run(0.4);
    EXPECT_FLOAT_EQ(w.object("PopupSettings/Panel")->transform().localScale().x, 1.0f);
    w.tap("PopupSettings/Panel/ButtonClose");
    // Twice the 0.4 seconds given to the opening, because the panel and backdrop close one after
    // the other.
    w.run(0.8);
    EXPECT_FALSE(w.shown("PopupSettings/Panel"));
    EXPECT_FALSE(w.shown("PopupSettings/Fade"));
    // Closing the settings returns to the pause popup and must not resume the run.
    EXPECT_EQ(timeScale(), 0.0);
    EXPECT_TRUE(w.shown(kPanel));
}

}  // namespace
