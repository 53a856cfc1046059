/*
 * Plays runs to their end in a full game scene and checks what the win and lose popups pay, save,
 * show and hide, and where their buttons lead. Ads come from a local mediation that either fills
 * every request or none, chosen before the run starts. A win pays as soon as its popup shows, a
 * loss pays nothing by itself. The reward button asks for an ad, and the reward id handed to the
 * ads manager's callback then decides whether the popup pays, leaves for the menu or revives the
 * player. Time passes only as the tests run frames.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ads/AdsRewardID.h"
#include "game/player/P_Controller.h"
#include "game/popup/PopupLose.h"
#include "game/popup/PopupWin.h"
#include "game/ui/UI_Timer.h"
#include "tests/game/support/RunScene.h"

namespace {

using run_test::RunScene;

// The host is used without a null check, so it must exist by now; the tests that ask about ads
// call withAds first.
sdk::mediation::LocalMediation& mediation() {
    return sdk::SdkHost::find()->localMediation();
}

// The two inline ads take turns: this one is up while an end popup shows, the banner once the
// popup has been left.
bool mrecShown() {
    return mediation().inlineVisible("test-mrec");
}
bool bannerShown() {
    return mediation().inlineVisible("test-banner");
}
bool interstitialShowing() {
    return mediation().unitState("test-inter") == sdk::mediation::LocalMediation::UnitState::Showing;
}

/// The record as the settings store holds it now.
nlohmann::json stored(const RunScene& run) {
    // Reading the saved text rather than the live objects shows that a change was really written,
    // not just made in memory.
    return nlohmann::json::parse(run.store->getString(KeloSave::Key));
}

int storedPlayId(const RunScene& run, int mapId) {
    const nlohmann::json record = stored(run);
    for (const auto& owner : record["MapData"]["Owners"])
        if (owner["Id"] == mapId) return owner["PlayId"];
    // A map without an owner in the record gives -1, which no expected level equals, so a missing
    // entry fails the check.
    return -1;
}

// The timer has to be started by hand before the run. Its 65 s must then appear as 01:05 and stay
// at 65 while the popup is open.
TEST(PopupWin, PaysRecordsTheLevelShowsTheTimeAndRevealsNextAfterTwoAndAHalfSeconds) {
    RunScene run;
    run.withAds(sdk::Mode::Fill);
    run.play(0, 0);
    UI_Timer::Instance().StartTime();
    run.runFor(65.0);

    PopupWin::Instance().Show();
    EXPECT_TRUE(PopupWin::Instance().PopupBase->IsShow);
    EXPECT_EQ(run.text("PopupWin/Panel/Reward/Value"), "+1");
    EXPECT_EQ(run.text("PopupWin/Panel/Time/Value"), "01:05");
    EXPECT_EQ(run.money(), 1);
    EXPECT_EQ(stored(run)["GameData"]["Money"], 1) << "paid and saved at once";
    // The level is recorded twice, in the saved record and in the owner held in memory, and both
    // must move from 0 to 1.
    EXPECT_EQ(storedPlayId(run, 0), 1);
    EXPECT_EQ(GameContext::CurrentMapOwner->PlayId, 1) << "the live owner shows the new level";
    EXPECT_FALSE(run.shown("HudRun/RunHud"));
    EXPECT_FALSE(run.shown("HudControls"));
    EXPECT_FALSE(run.shown("HudButtons/HudButtonsPanel")) << "pause, diamonds and boosters go too";
    EXPECT_EQ(run.text("PopupWin/Panel/Total/Value"), "1") << "the total once the win has paid";
    EXPECT_TRUE(mrecShown());
    EXPECT_FALSE(bannerShown());

    // 2.375 + 0.125 is exactly 2.5 s, so the button has to appear within that last eighth of a
    // second.
    run.runFor(2.375);
    EXPECT_FALSE(run.shown("PopupWin/Panel/ButtonNext"));
    run.runFor(0.125);
    EXPECT_TRUE(run.shown("PopupWin/Panel/ButtonNext"));
    EXPECT_EQ(UI_Timer::Instance().TotalTime, 65) << "the clock stopped with the popup";
}

TEST(PopupWin, TheTripleRewardAdPaysThreeMoreAndGoesToTheMenuWithoutAnInterstitial) {
    RunScene run;
    run.withAds(sdk::Mode::Fill);
    run.play(0, 0);
    PopupWin::Instance().Show();
    // Without a ready ad the click would only leave a request waiting, and the checks below would
    // fail for the wrong reason.
    ASSERT_TRUE(AdsManager::Instance().IsVideoAvailable());

    PopupWin::Instance().OnClickX3();
    run.runFor(1.0);
    EXPECT_EQ(run.money(), 1) << "nothing before the ad has run to its end";
    // The ad has now had 7 s in all, enough to finish. The win's 1 plus the ad's 3 makes 4.
    run.runFor(6.0);
    EXPECT_EQ(run.money(), 4);
    EXPECT_EQ(stored(run)["GameData"]["Money"], 4);
    EXPECT_EQ(run.world.activeSceneName(), "MenuScene");
    EXPECT_FALSE(interstitialShowing());
    EXPECT_FALSE(mrecShown());
}

TEST(PopupWin, NextLeavesForTheMenuAndBringsTheBannerBack) {
    RunScene run;
    run.withAds(sdk::Mode::Fill);
    run.play(0, 0);
    PopupWin::Instance().Show();
    run.runFor(2.5);
    PopupWin::Instance().OnClickNext();
    EXPECT_FALSE(mrecShown());
    EXPECT_TRUE(bannerShown());
    // The ads swap within the click itself, but the change of scene needs a frame to take effect.
    run.runFor(run_test::kFrame);
    EXPECT_EQ(run.world.activeSceneName(), "MenuScene");
    EXPECT_EQ(run.money(), 1);
}

TEST(PopupLose, PaysNothingHidesTheHudAndRevealsReplayAfterTwoAndAHalfSeconds) {
    RunScene run;
    run.withAds(sdk::Mode::Fill);
    run.play(0, 0);
    UI_Timer::Instance().StartTime();
    run.runFor(10.0);

    PopupLose::Instance().Show();
    EXPECT_TRUE(PopupLose::Instance().PopupBase->IsShow);
    // The label is only an offer for watching the ad; the balance below stays at 0.
    EXPECT_EQ(run.text("PopupLose/Panel/ButtonRevive/Reward/Value"), "+1");
    EXPECT_EQ(run.money(), 0);
    EXPECT_FALSE(run.shown("HudRun/RunHud"));
    EXPECT_FALSE(run.shown("HudControls"));
    EXPECT_FALSE(run.shown("HudButtons/HudButtonsPanel"));
    EXPECT_TRUE(mrecShown());
    run.runFor(2.375);
    EXPECT_FALSE(run.shown("PopupLose/Panel/ButtonReplay"));
    run.runFor(0.125);
    EXPECT_TRUE(run.shown("PopupLose/Panel/ButtonReplay"));
    EXPECT_EQ(UI_Timer::Instance().TotalTime, 10);
}

// Two rounds show that a revival leaves popup, HUD and ads fit for another one. The balance equals
// the round number, 1 and then 2, so each ad pays exactly once.
TEST(PopupLose, EachRevivalAfterARewardedAdPaysADiamondAndGivesTheRunBack) {
    RunScene run;
    run.withAds(sdk::Mode::Fill);
    run.play(0, 0);
    UI_Timer::Instance().StartTime();
    run.runFor(10.0);

    for (int revival = 1; revival <= 2; ++revival) {
        SCOPED_TRACE(revival);
        P_Controller::Instance().IsDeath = true;  // as a monster's touch leaves the player
        PopupLose::Instance().Show();
        run.runFor(1.0);
        PopupLose::Instance().OnClickX3();
        run.runFor(1.0);
        EXPECT_TRUE(P_Controller::Instance().IsDeath) << "not before the ad has run to its end";
        run.runFor(6.0);
        EXPECT_FALSE(P_Controller::Instance().IsDeath);
        EXPECT_EQ(run.money(), revival);
        EXPECT_EQ(stored(run)["GameData"]["Money"], revival);
        EXPECT_FALSE(PopupLose::Instance().PopupBase->IsShow);
        EXPECT_FALSE(run.shown("PopupLose/Panel")) << "gone at once, without its animation";
        EXPECT_FALSE(run.shown("PopupLose/Fade"));
        EXPECT_TRUE(run.shown("HudRun/RunHud"));
        EXPECT_TRUE(run.shown("HudControls"));
        EXPECT_TRUE(run.shown("HudButtons/HudButtonsPanel")) << "the pause and booster buttons come back";
        EXPECT_FALSE(mrecShown());
        EXPECT_TRUE(bannerShown());
        // Each round runs for 8 s (1 + 1 + 6), yet the clock keeps the 10 s of the first death.
        EXPECT_EQ(UI_Timer::Instance().TotalTime, 10) << "the clock stays stopped after a revival";
    }
    run.runFor(30.0);
    PopupWin::Instance().Show();
    EXPECT_EQ(run.text("PopupWin/Panel/Time/Value"), "00:10")
        << "a later win shows the time of the first death";
}

// Each popup answers only to its own id. A win already holds 1 and goes to 4 on X3 alone; a loss
// holds 0 and goes to 1, with a revival, on RewardLose alone. Other ids change neither the money
// nor the player's death.
TEST(EndOfRunPopups, ARewardForAnotherRequestIsIgnored) {
    // No ad ever fills: the request is stored, and the test answers it as the ads manager would.
    struct Case {
        bool win;
        int id;
        int moneyAfter;
        bool revived;
    };
    for (const Case& c :
         {Case{true, AdsRewardID::RewardLose, 1, false}, Case{true, AdsRewardID::FreeDiamond, 1, false},
          Case{true, AdsRewardID::X3, 4, false}, Case{false, AdsRewardID::X3, 0, false},
          Case{false, AdsRewardID::BoosterMagnet, 0, false}, Case{false, AdsRewardID::RewardLose, 1, true}}) {
        SCOPED_TRACE(testing::Message() << (c.win ? "win " : "lose ") << c.id);
        RunScene run;
        run.withAds(sdk::Mode::NoFill);
        run.play(0, 0);
        P_Controller::Instance().IsDeath = !c.win;
        if (c.win) {
            PopupWin::Instance().Show();
            PopupWin::Instance().OnClickX3();
        } else {
            PopupLose::Instance().Show();
            PopupLose::Instance().OnClickX3();
        }
        // With no ad to play, the popup stays open and the balance keeps what showing it left: 1
        // after a win, 0 after a loss.
        run.runFor(10.0);
        EXPECT_EQ(run.money(), c.win ? 1 : 0) << "no ad, no reward";
        EXPECT_TRUE(c.win ? PopupWin::Instance().PopupBase->IsShow : PopupLose::Instance().PopupBase->IsShow);

        // The click must have left its callback in place, since the next line calls it directly
        // with the id under test.
        ASSERT_TRUE(AdsManager::Instance().RewardCallback);
        AdsManager::Instance().RewardCallback(c.id);
        EXPECT_EQ(run.money(), c.moneyAfter);
        // After a win the player was never dead; after a loss the player stays dead unless this id
        // revives.
        EXPECT_EQ(P_Controller::Instance().IsDeath, !c.win && !c.revived);
    }
}

TEST(PopupLose, ACaughtPlayerSeesTheBannerFirstWhileADeathAreaOpensThePopupAtOnce) {
    for (bool caught : {true, false}) {
        SCOPED_TRACE(caught ? "caught" : "death area");
        RunScene run;
        run.play(0, 0);
        P_Controller& player = *run.player.controller;
        if (caught) {
            run.monsters()[0]->TakeDamage(1);  // provoked: it comes for the player
        } else {
            // The trigger box is 3 m wide and deep around x 0, z 14, so the teleport below lands
            // in its middle.
            run.g.spawn(nlohmann::json::parse(R"({"name": "Pit", "position": [0, 0.5, 14],
                "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 1, 3]}, {"type": "AreaDeath"}]})"));
            run.runFor(0.25);
            run.player.character->teleport({0, 0, 14});
        }
        // At most 20 s of frames at 60 a second, enough for the monster to arrive. The loop stops
        // on the frame of the death, so the waits below count from there.
        for (int f = 0; f < 20 * 60 && !player.IsDeath; ++f) run.world.frame(1.0 / 60.0);
        ASSERT_TRUE(player.IsDeath);
        EXPECT_FALSE(run.shown("HudRun/RunHud"));
        if (caught) {
            EXPECT_TRUE(run.shown("HudRun/Banner"));
            EXPECT_TRUE(run.shown("HudRun/Banner/Monster/Portrait_0"));
            EXPECT_FALSE(PopupLose::Instance().PopupBase->IsShow);
            // 1.75 s and then 0.375 s more give checks at 1.75 s and 2.125 s, on either side of
            // the banner's 2 s.
            run.runFor(1.75);
            EXPECT_FALSE(PopupLose::Instance().PopupBase->IsShow);
            run.runFor(0.375);
            EXPECT_FALSE(run.shown("HudRun/Banner"));
        } else {
            EXPECT_FALSE(run.shown("HudRun/Banner"));
        }
        EXPECT_TRUE(PopupLose::Instance().PopupBase->IsShow);
    }
}

TEST(PopupLose, ReplayGoesThroughTheLoadingScene) {
    RunScene run;
    run.withAds(sdk::Mode::Fill);
    // Starting at level 3 rather than 0 tells a kept level from one that was reset; a loss must
    // not advance it either.
    run.play(0, 3);
    PopupLose::Instance().Show();
    run.runFor(2.5);
    PopupLose::Instance().OnClickReplay();
    EXPECT_FALSE(mrecShown());
    run.runFor(run_test::kFrame);
    EXPECT_EQ(run.world.activeSceneName(), "LoadingScene");
    EXPECT_EQ(GameContext::CurrentMapOwner->PlayId, 3) << "the same map at the same level";
}

}  // namespace
