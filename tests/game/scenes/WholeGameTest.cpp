// The whole game on a fresh install, as a player goes through it: the splash, the menu, a run of
// the first map won, a run lost and revived once, free diamonds, a map bought with what was
// earned, and the next launch remembering all of it.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/input/Key.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "game/enemy/Enemy.h"
#include "game/manager/LevelManager.h"
#include "game/player/P_Controller.h"
#include "tests/game/support/FlowWorld.h"

namespace {

const std::string kCity = "MenuUi/PopupMap/Slot_0";
const std::string kMaze = "MenuUi/PopupMap/Slot_1";

class WholeGame : public ::testing::Test {
protected:
    flow::FlowWorld w;

    void toMenu() {
        w.load(Constants::SplashScene);
        ASSERT_GE(w.timeUntilScene(Constants::MenuScene, 15.0), 0.0) << "the splash never ended";
        w.run(0.5);
    }
    void startCity() {
        w.tap(kCity);
        ASSERT_GE(w.timeUntilScene(Constants::GameScene, 5.0), 0.0) << "the run never began";
        w.run(0.5);
    }
    /// The first hit on a calm monster: the clock starts and the items come out.
    void provoke() {
        Enemy* monster = LevelManager::Instance().Enemies().front().get();
        ASSERT_NE(monster, nullptr);
        monster->TakeDamage(1);
        w.run(0.1);
    }
    std::string slot(const std::string& s) const {
        engine::GameObject* lock = w.object(s + "/Lock");
        return w.text(s + "/Title") + " " +
               (lock && lock->activeSelf() ? "locked " + w.text(s + "/Lock/Price/Text")
                                           : w.text(s + "/Difficulty"));
    }
};

TEST_F(WholeGame, WinLoseEarnSpendAndTheNextLaunchRemembers) {
    toMenu();
    EXPECT_EQ(slot(kCity), "CITY Difficulty :0/10");
    EXPECT_EQ(slot(kMaze), "MAZE locked 0/5");

    // A run won: a monster provoked, the shield bought with an ad, every item picked up.
    startCity();
    provoke();
    w.tap("HudButtons/HudButtonsPanel/Boosters/ButtonProtect");
    ASSERT_GE(w.runUntil([&] { return w.shown("Player/Shield"); }, 5.0), 0.0) << "no shield after the ad";
    P_Controller& player = P_Controller::Instance();
    for (const auto& item : LevelManager::Instance().EnergyList()) {
        if (!item || !item->activeInHierarchy()) continue;
        engine::Vec3 at = item->transform().position();
        at.y = 0.05f;
        player.Character->teleport(at);
        w.run(0.3);
    }
    ASSERT_GE(w.runUntil([&] { return w.shown("PopupWin/Panel"); }, 3.0), 0.0) << "every item and no win";
    EXPECT_EQ(w.money(), 1) << "the win pays a diamond";
    w.run(3.0);  // the way on shows after a moment
    w.tap("PopupWin/Panel/ButtonNext");
    ASSERT_GE(w.timeUntilScene(Constants::MenuScene, 3.0), 0.0);
    w.run(0.5);
    EXPECT_EQ(w.text("MenuUi/PanelDiamond/Value"), "1");
    EXPECT_EQ(slot(kCity), "CITY Difficulty :1/10") << "the next level is open";

    // A run lost: caught, revived once for an ad (a diamond more), caught again, played again,
    // then left for the menu from the pause popup.
    startCity();
    provoke();
    ASSERT_GE(w.runUntil([&] { return w.shown("PopupLose/Panel"); }, 30.0), 0.0) << "never caught";
    w.run(0.5);
    w.tap("PopupLose/Panel/ButtonRevive");
    ASSERT_GE(w.runUntil([&] { return !w.shown("PopupLose/Panel"); }, 5.0), 0.0) << "no revival";
    EXPECT_FALSE(P_Controller::Instance().IsDeath);
    EXPECT_EQ(w.money(), 2);
    // Revived, the player runs off while the monsters stand still; they come again after.
    w.play("f0 key W down\nf150 key W up\n");
    ASSERT_GE(w.runUntil([&] { return w.shown("PopupLose/Panel"); }, 40.0), 0.0) << "never caught again";
    w.run(3.0);
    w.tap("PopupLose/Panel/ButtonReplay");
    ASSERT_GE(w.timeUntilScene(Constants::LoadingScene, 3.0), 0.0);
    ASSERT_GE(w.timeUntilScene(Constants::GameScene, 5.0), 0.0);
    w.run(0.5);
    w.play("f0 key Escape tap");
    w.run(0.5);
    ASSERT_TRUE(w.shown("PopupPause/Panel"));
    w.tap("PopupPause/Panel/Row/ButtonHome");
    ASSERT_GE(w.timeUntilScene(Constants::MenuScene, 3.0), 0.0);
    w.run(0.5);
    EXPECT_EQ(slot(kCity), "CITY Difficulty :1/10") << "a loss keeps the level";

    // Free diamonds for an ad, then the maze bought with the five.
    w.tap("MenuUi/PanelDiamond/ButtonAdd");
    w.run(0.5);
    w.tap("PopupReward/Panel/ButtonOffer");
    ASSERT_GE(w.runUntil([&] { return w.money() == 5; }, 5.0), 0.0) << "the free diamonds never came";
    w.run(1.0);  // the popup closes by itself, its backdrop last
    EXPECT_FALSE(w.shown("PopupReward/Fade"));
    EXPECT_EQ(slot(kMaze), "MAZE locked 5/5");
    w.tap(kMaze);
    w.run(0.5);
    w.tap("PopupConfirm/Panel/ButtonYes");
    w.run(0.5);
    EXPECT_EQ(w.money(), 0);
    EXPECT_EQ(slot(kMaze), "MAZE Difficulty :0/10");

    // The next launch finds it all.
    w.make();
    toMenu();
    EXPECT_EQ(w.text("MenuUi/PanelDiamond/Value"), "0");
    EXPECT_EQ(slot(kCity), "CITY Difficulty :1/10");
    EXPECT_EQ(slot(kMaze), "MAZE Difficulty :0/10");
    EXPECT_EQ(slot("MenuUi/PopupMap/Slot_2"), "DEATH ROOM locked 0/10");
}

}  // namespace
