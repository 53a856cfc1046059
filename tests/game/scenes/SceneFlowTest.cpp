#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "ads/AdsOpenAdsSplashScreen.h"
#include "engine/core/Transform.h"
#include "engine/platform/AppEvents.h"
#include "game/context/Constants.h"
#include "game/saved/MapModels.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/SplashScene.h"
#include "tests/game/support/FlowWorld.h"

namespace {

using flow::kFrame;

/// The splash's progress as its bar shows it.
float barOf(const flow::FlowWorld& w, const std::string& scene) {
    // The bar's fill is its x scale, from 0 to 1. A missing bar gives -1, which fails the lower
    // bounds and the near and equal checks made on it.
    auto* bar = w.component<engine::ui::Image>(scene + "/BarBack/Bar");
    return bar ? bar->transform().localScale().x : -1.0f;
}

struct SplashCase {
    const char* name;
    int earlierLaunches;
    sdk::Mode mode;
    float wait;  ///< the splash's wait by its app-open ad rules, as the scene data sets them
};
void PrintTo(const SplashCase& c, std::ostream* os) {
    *os << c.name;
}

class SplashWait : public ::testing::TestWithParam<SplashCase> {};

// Without an app-open ad that closes, the menu comes 0.1 s + the wait + 0.25 s after the start.
TEST_P(SplashWait, TheMenuComesAfterTheWholeWaitWhenNoAdCloses) {
    const SplashCase& c = GetParam();
    // The launch count has to be in the store before the splash loads, because it decides between
    // the short and the long wait.
    flow::FlowWorld w(flow::standIns(c.mode));
    w.store->setInt("open_session_splash", c.earlierLaunches);
    // Set to something other than 60 first, so the 60 read after the load must come from the load
    // itself.
    engine::FramePacing::setTargetFrameRate(30);
    w.load(Constants::SplashScene);
    EXPECT_TRUE(GameContext::IsSplashScreen);
    EXPECT_EQ(engine::FramePacing::targetFrameRate(), 60);
    // The saved record is loaded and set up for the whole process: the first map is open.
    EXPECT_TRUE(MapModels::IsUnlock(0));

    w.run(kFrame);
    EXPECT_FLOAT_EQ(AdsOpenAdsSplashScreen::Instance().GetTimeAoa(), c.wait);
    // Halfway through the wait the bar should be near 0.5; the wide limits only tell it from an
    // empty or a full one.
    w.run(0.1 + c.wait / 2);
    EXPECT_EQ(w.world->activeSceneName(), Constants::SplashScene);
    EXPECT_TRUE(GameContext::IsSplashScreen);
    EXPECT_GT(barOf(w, "SplashScene"), 0.2f);
    EXPECT_LT(barOf(w, "SplashScene"), 0.8f);

    // Time already run plus time still to go gives the moment counted from the start: 0.1 + 3 +
    // 0.25 = 3.35 s for the short wait, 6.35 s for the long one.
    const double menuAt = w.world->time().time + w.timeUntilScene(Constants::MenuScene, c.wait + 2.0);
    EXPECT_NEAR(menuAt, 0.1 + c.wait + 0.25, 2 * kFrame);
    EXPECT_FALSE(GameContext::IsSplashScreen);
}

INSTANTIATE_TEST_SUITE_P(
    AppOpenRules, SplashWait,
    ::testing::Values(SplashCase{"FirstLaunchBeforeTheAdIsAllowed", 0, sdk::Mode::Fill, 3.0f},
                      SplashCase{"AllowedButNoAdToLoad", 1, sdk::Mode::NoFill, 6.0f},
                      SplashCase{"AllowedButTheAdFailsToShow", 1, sdk::Mode::Fail, 6.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Splash, AnAdClosingEarlyFillsTheBarAndLoadsTheMenuOnce) {
    // The second launch may show the splash ad; the stand-in's ad closes after a second.
    flow::FlowWorld w(flow::standIns(sdk::Mode::Fill, 1.0));
    w.store->setInt("open_session_splash", 1);
    w.load(Constants::SplashScene);
    double closedAt = -1.0;
    w.run(kFrame);
    AdsOpenAdsSplashScreen::Instance().OpenAdsShowCallback.Add([&](OpenAdsStatus s) {
        if (s == OpenAdsStatus::Close) closedAt = w.world->time().time;
    });
    // closedAt stays at -1 until the callback sees Close, so zero or more means the ad has closed.
    w.runUntil([&] { return closedAt >= 0.0; }, 5.0);
    ASSERT_GE(closedAt, 0.0) << "the splash ad never closed";
    ASSERT_LT(closedAt, 0.1 + 6.0) << "the ad closed after the bar was full";
    // The bar jumps to full at the close, while the menu is still a quarter of a second away.
    EXPECT_EQ(barOf(w, "SplashScene"), 1.0f);
    EXPECT_FALSE(GameContext::IsSplashScreen);

    const double menuAfter = w.timeUntilScene(Constants::MenuScene, 1.0);
    EXPECT_NEAR(menuAfter, 0.25, 2 * kFrame);
    // A second load of the menu would leave the active scene's name the same. Holding on to this
    // very MenuScene is what reveals it, since the reference goes empty when its object is
    // destroyed.
    const engine::Ref<MenuScene> menu(w.world->findObjectOfType<MenuScene>());
    ASSERT_TRUE(menu);
    // The bar's own end would have come later: the menu is not loaded a second time.
    w.run(7.0);
    EXPECT_EQ(w.world->activeSceneName(), Constants::MenuScene);
    EXPECT_TRUE(menu) << "the menu was loaded again";
}

TEST(Splash, OnlyAClosedAdMovesTheSplashOn) {
    flow::FlowWorld w;
    w.load(Constants::SplashScene);
    w.run(1.0);
    const float before = barOf(w, "SplashScene");
    // The statuses are sent by hand, with no ad involved, to show that the splash's listener
    // ignores them and the bar keeps growing.
    for (OpenAdsStatus s : {OpenAdsStatus::Failed, OpenAdsStatus::Loaded, OpenAdsStatus::Show})
        AdsOpenAdsSplashScreen::Instance().OpenAdsShowCallback.Invoke(s);
    w.run(0.5);
    EXPECT_EQ(w.world->activeSceneName(), Constants::SplashScene);
    EXPECT_TRUE(GameContext::IsSplashScreen);
    EXPECT_GT(barOf(w, "SplashScene"), before);
    EXPECT_LT(barOf(w, "SplashScene"), 1.0f);
    // 1.5 s have been run by now (1.0 + 0.5), so the whole way must still add up to the
    // undisturbed 3.35 s.
    EXPECT_NEAR(1.5 + w.timeUntilScene(Constants::MenuScene, 3.0), 0.1 + 3.0 + 0.25, 2 * kFrame);
}

TEST(Loading, TheGameOpensTwoSecondsAfterTheBarStartsWhateverTheMap) {
    for (int mapId : {0, 51}) {
        SCOPED_TRACE("map " + std::to_string(mapId));
        flow::FlowWorld w;
        // No splash runs in this test, so the saved record has to be set up here before a map can
        // be unlocked and its owner taken from it.
        KeloSave::Init();
        MapModels::Unlock(mapId);
        GameContext::CurrentMapOwner = MapModels::GetOwner(mapId);
        w.load(Constants::LoadingScene);
        w.run(1.1);
        // The bar starts at 0.1 s and takes 2 s: at 1.1 s it is (1.1 - 0.1) / 2 = 0.5 full, and
        // the game opens at 2.1 s.
        EXPECT_NEAR(barOf(w, "LoadingScene"), 0.5f, 0.05f);
        const double gameAt = 1.1 + w.timeUntilScene(Constants::GameScene, 3.0);
        EXPECT_NEAR(gameAt, 2.1, 2 * kFrame);
    }
}

}  // namespace
