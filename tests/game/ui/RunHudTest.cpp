/*
 * Checks the timing and wording of the run HUD, from the intro through the counter and clock to
 * the win or lose popup. A RunScene starts a map, runFor moves its time on, and the tests read HUD
 * elements by path or ask the singletons behind them. Many waits come in pairs such as 1.875 and
 * 0.125 s, which put one check just before an expected moment and one at or just after it. Tests
 * that loop over cases build a new scene for each, so counts start from zero.
 */
#include <gtest/gtest.h>

#include "game/enemy/Enemy.h"
#include "game/popup/PopupLose.h"
#include "game/popup/PopupWin.h"
#include "game/ui/UI_BeforeLose.h"
#include "game/ui/UI_Energy.h"
#include "game/ui/UI_Hunter.h"
#include "game/ui/UI_StartForm.h"
#include "game/ui/UI_Timer.h"
#include "tests/game/support/RunScene.h"

namespace {

using run_test::RunScene;

bool loseShown() {
    return PopupLose::Instance().PopupBase->IsShow;
}

TEST(RunHud, TheClockCountsWholeSecondsOnceStartedAndNeverRestarts) {
    RunScene run;
    run.play(0, 0);
    EXPECT_FALSE(run.shown("HudRun/RunHud/Timer"));
    run.runFor(3.0);
    EXPECT_EQ(UI_Timer::Instance().TotalTime, 0) << "not started, not counting";

    UI_Timer::Instance().StartTime();
    EXPECT_TRUE(run.shown("HudRun/RunHud/Timer"));
    EXPECT_EQ(run.text("HudRun/RunHud/Timer/Text"), "00:00");
    UI_Timer::Instance().StartTime();  // a second provoked monster
    // A second counting routine would bring the total to about 130 here instead of 65.
    run.runFor(65.0);
    EXPECT_EQ(UI_Timer::Instance().TotalTime, 65) << "one counting routine, whatever the calls";
    EXPECT_EQ(run.text("HudRun/RunHud/Timer/Text"), "01:05");

    // At a time scale of 0 ten seconds add nothing, and the single second played afterwards takes
    // the clock from 65 to 66.
    run.world.setTimeScale(0.0);
    run.runFor(10.0);
    EXPECT_EQ(run.text("HudRun/RunHud/Timer/Text"), "01:05") << "the paused game holds the clock";
    run.world.setTimeScale(1.0);
    run.runFor(1.0);
    EXPECT_EQ(run.text("HudRun/RunHud/Timer/Text"), "01:06");

    // The total holds at 66 through the next ten seconds although the clock is started again
    // halfway, so a start after a stop does not resume the count.
    UI_Timer::Instance().StopTime();
    run.runFor(5.0);
    UI_Timer::Instance().StartTime();  // as after a revival
    run.runFor(5.0);
    EXPECT_EQ(UI_Timer::Instance().TotalTime, 66);
    EXPECT_EQ(run.text("HudRun/RunHud/Timer/Text"), "01:06") << "a stopped clock keeps its last value";
    EXPECT_TRUE(run.shown("HudRun/RunHud/Timer"));
}

TEST(RunHud, TheMonsterCallsWhenTheClockStartsAndEveryTwelveToFifteenSecondsOfPlay) {
    RunScene run;
    run.withSound();
    run.play(0, 0);
    EXPECT_EQ(run.soundsStarted("sfx_scp", 20.0), 0) << "silent before the clock starts";

    // The action runs inside a count of zero length, so only calls made at the start itself are
    // caught.
    const int first = run.soundsStarted("sfx_scp", 0.0, [] {
        UI_Timer::Instance().StartTime();
        UI_Timer::Instance().StartTime();
    });
    EXPECT_EQ(first, 1) << "one call, however often the clock is started";
    // This stops just short of the earliest next call at 12 s, and the 3.375 s after it reach
    // 15.125, just past the latest at 15.
    EXPECT_EQ(run.soundsStarted("sfx_scp", 11.75), 0);
    EXPECT_EQ(run.soundsStarted("sfx_scp", 3.375), 1) << "the next one within 12 to 15 s";

    run.world.setTimeScale(0.0);
    EXPECT_EQ(run.soundsStarted("sfx_scp", 40.0), 0) << "no calls while the game is paused";
    run.world.setTimeScale(1.0);
    // Gaps of 15 s fit 4 calls into 60 s. A fifth fits when the gaps are short and part of the
    // first wait had passed before the pause.
    const int calls = run.soundsStarted("sfx_scp", 60.0);
    EXPECT_GE(calls, 4);
    EXPECT_LE(calls, 5);

    UI_Timer::Instance().StopTime();
    EXPECT_EQ(run.soundsStarted("sfx_scp", 20.0), 0) << "the stopped clock's monster falls silent";
}

TEST(RunHud, HunterIntroBringsTheCounterAfterAFifthOfASecondAndTheClockAfterFiveMore) {
    RunScene run;
    run.play(50, 0, 3);  // the level manager opens the intro in this first frame
    EXPECT_TRUE(run.shown("HudRun/RunHud/IntroHunter"));
    EXPECT_FALSE(run.shown("HudRun/RunHud/IntroChase"));
    // The counter is due 0.2 s after the intro opens, so it is absent at 0.125 s and present at
    // 0.25 s.
    run.runFor(0.125);
    EXPECT_FALSE(run.shown("HudRun/RunHud/HunterCounter"));
    run.runFor(0.125);
    EXPECT_TRUE(run.shown("HudRun/RunHud/HunterCounter"));
    EXPECT_EQ(run.text("HudRun/RunHud/HunterCounter/Text"), "0/3");
    EXPECT_TRUE(run.shown("HudRun/RunHud/HunterCounter/Portrait/Portrait_50")) << "the map's own monster";
    EXPECT_FALSE(run.shown("HudRun/RunHud/HunterCounter/Portrait/Portrait_0"));

    // The clock is due at 0.2 + 5 = 5.2 s. The intro is therefore still up at 5.125 s and has
    // given way to the clock at 5.25 s.
    run.runFor(4.875);  // 5.125 s after the intro opened
    EXPECT_TRUE(run.shown("HudRun/RunHud/IntroHunter"));
    EXPECT_FALSE(run.shown("HudRun/RunHud/Timer"));
    run.runFor(0.125);
    EXPECT_FALSE(run.shown("HudRun/RunHud/IntroHunter"));
    EXPECT_TRUE(run.shown("HudRun/RunHud/Timer"));
    EXPECT_EQ(run.text("HudRun/RunHud/Timer/Text"), "00:00");
    EXPECT_FALSE(run.shown("HudRun/RunHud/EnergyCounter")) << "a Hunter run never shows the energy counter";
    EXPECT_TRUE(LevelManager::Instance().EnergyList().empty());
}

TEST(RunHud, AChaseStartsAtTheFirstHitAndIsWonOnTheLastItemOfTheLevel) {
    struct Case {
        int playId;
        int items;
    };
    // Two levels of the same map with 8 and 17 items show that the target follows the level and is
    // not a fixed number.
    for (const Case& c : {Case{0, 8}, Case{9, 17}}) {
        SCOPED_TRACE(c.playId);
        RunScene run;
        run.play(0, c.playId);
        EXPECT_TRUE(run.shown("HudRun/RunHud/IntroChase"));
        EXPECT_FALSE(run.shown("HudRun/RunHud/EnergyCounter"));
        ASSERT_EQ(LevelManager::Instance().EnergyList().size(), static_cast<size_t>(c.items));
        EXPECT_EQ(run.itemsShown(), 0);

        ASSERT_EQ(run.monsters().size(), 1u);
        // One point of damage is the only trigger here: it must close the intro, start the clock,
        // show the counter and reveal the items.
        run.monsters()[0]->TakeDamage(1);  // the player strikes the calm monster
        EXPECT_FALSE(run.shown("HudRun/RunHud/IntroChase"));
        EXPECT_TRUE(run.shown("HudRun/RunHud/Timer"));
        EXPECT_EQ(run.text("HudRun/RunHud/EnergyCounter/Text"), "0/" + std::to_string(c.items));
        EXPECT_TRUE(run.shown("HudRun/RunHud/EnergyCounter/Portrait/Portrait_0"));
        EXPECT_EQ(run.itemsShown(), c.items);
        UI_Energy::Instance().Show();  // a second reveal changes nothing
        EXPECT_EQ(run.text("HudRun/RunHud/EnergyCounter/Text"), "0/" + std::to_string(c.items));

        // Collects all items but the last, so with 8 the counter reads 7/8 and the run is still
        // open. The next pickup has to end it.
        for (int i = 1; i < c.items; ++i) run.collectOne();
        EXPECT_EQ(run.text("HudRun/RunHud/EnergyCounter/Text"),
                  std::to_string(c.items - 1) + "/" + std::to_string(c.items));
        EXPECT_FALSE(GameManager::Instance().IsEndGame);
        EXPECT_FALSE(PopupWin::Instance().PopupBase->IsShow);
        run.collectOne();
        EXPECT_EQ(run.text("HudRun/RunHud/EnergyCounter/Text"),
                  std::to_string(c.items) + "/" + std::to_string(c.items));
        EXPECT_TRUE(GameManager::Instance().IsEndGame);
        EXPECT_TRUE(PopupWin::Instance().PopupBase->IsShow);
        EXPECT_EQ(run.money(), 1);
    }
}

TEST(RunHud, TheKillCounterSetsTheRestOnThePlayerWithOneLeftAndWinsOnTheLastKill) {
    for (int count : {1, 2, 4}) {
        SCOPED_TRACE(count);
        RunScene run;
        run.play(50, 0, count);
        // The counter appears 0.2 s into the intro, so its text can be read only after this wait.
        run.runFor(0.25);
        EXPECT_EQ(run.text("HudRun/RunHud/HunterCounter/Text"), "0/" + std::to_string(count));
        // The list is taken once before the first kill, so the indexes below keep meaning the same
        // monsters as they die.
        const std::vector<Enemy*> monsters = run.monsters();
        ASSERT_EQ(monsters.size(), static_cast<size_t>(count));
        for (int kill = 1; kill <= count; ++kill) {
            // Checked before each kill, so an end that comes before the last one is caught.
            EXPECT_FALSE(GameManager::Instance().IsEndGame);
            monsters[static_cast<size_t>(kill - 1)]->TakeDamage(100000);
            EXPECT_EQ(run.text("HudRun/RunHud/HunterCounter/Text"),
                      std::to_string(kill) + "/" + std::to_string(count));
            // With 4 monsters the first two kills leave the rest calm and the third provokes the
            // survivor; with 2 the first kill does. With 1 nobody is left to provoke, and the loop
            // below has nothing to check.
            const bool oneLeft = kill >= count - 1 && count > 1;
            for (int k = kill; k < count; ++k)
                EXPECT_EQ(monsters[static_cast<size_t>(k)]->IsDamage(), oneLeft) << "after kill " << kill;
        }
        EXPECT_TRUE(GameManager::Instance().IsEndGame);
        EXPECT_TRUE(PopupWin::Instance().PopupBase->IsShow);
        EXPECT_EQ(run.money(), 1);
    }
}

TEST(RunHud, BannerShowsTheMapsMonsterOverAClearedHudThenTheLosePopup) {
    struct Case {
        int mapId;
        const char* portrait;  // null: the map has none
    };
    for (const Case& c : {Case{0, "Portrait_0"}, Case{51, "Portrait_51"}, Case{99, nullptr}}) {
        SCOPED_TRACE(c.mapId);
        RunScene fresh;
        // No level is played and only the map id differs between the cases, so the portrait has to
        // follow from CurrentMapOwner.
        GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{c.mapId, 0});
        UI_Timer::Instance().StartTime();
        UI_BeforeLose::Instance().Show();
        EXPECT_TRUE(fresh.shown("HudRun/Banner"));
        EXPECT_FALSE(fresh.shown("HudRun/RunHud/Timer"));
        EXPECT_FALSE(fresh.shown("HudControls/ButtonAttack"));
        for (const char* p : {"Portrait_0", "Portrait_51"}) {
            // For map 99 the pointer is null, and the left side stops the expression before a
            // string is built from it. Neither portrait is then expected.
            const bool wanted = c.portrait && std::string(c.portrait) == p;
            EXPECT_EQ(fresh.shown(std::string("HudRun/Banner/Monster/") + p), wanted) << p;
        }

        // The banner lasts 2 s: it is still up at 1.875 s, and at 2 s it is gone and the lose
        // popup has taken its place.
        fresh.runFor(1.875);
        EXPECT_FALSE(PopupLose::Instance().PopupBase->IsShow);
        EXPECT_TRUE(fresh.shown("HudRun/Banner"));
        fresh.runFor(0.125);
        EXPECT_FALSE(fresh.shown("HudRun/Banner"));
        EXPECT_TRUE(PopupLose::Instance().PopupBase->IsShow);
        EXPECT_FALSE(fresh.shown("HudRun/RunHud/Timer")) << "the banner never brings the HUD back";
    }
}

TEST(RunHud, PausingDuringTheBannerDelaysTheLosePopupByThePause) {
    RunScene run;
    run.play(0, 0);
    UI_BeforeLose::Instance().Show();
    // One second of the banner passes before the pause and the 3 s paused do not count. Another
    // 0.875 s makes 1.875, still too early, and the last 0.125 s completes the 2 s.
    run.runFor(1.0);
    run.world.setTimeScale(0.0);
    run.runFor(3.0);
    EXPECT_FALSE(loseShown());
    run.world.setTimeScale(1.0);
    run.runFor(0.875);
    EXPECT_FALSE(loseShown());
    run.runFor(0.125);
    EXPECT_TRUE(loseShown());
}

}  // namespace
