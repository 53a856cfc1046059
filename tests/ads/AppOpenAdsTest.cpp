/*
 * Tests the app-open ads: the one tied to the splash screen, the one shown when the app returns to
 * the foreground, and the backfill interstitial with its own loading cycle. Network answers are
 * scripted, leaving and returning is simulated through platform events, and results are read from
 * the count of full-screen ads, the status callbacks, the held ad and the log. Splash tests load
 * copies of the real service templates, while the others add single components. The launch counter
 * lives in the store and outlasts a world, which lets one test play several launches in a row.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "ads/AdmobInterBackfill.h"
#include "ads/AdsAppOpenAds.h"
#include "ads/AdsOpenAdsSplashScreen.h"
#include "ads/UMP_Admob.h"
#include "engine/core/Resources.h"
#include "engine/platform/AppEvents.h"
#include "sdk/core/HeadlessPresenter.h"
#include "tests/ads/AdsFixture.h"

namespace {

using sdk::Outcome;
using sdk::Request;
using sdk::adnetwork::AppState;

class AppOpenAdsTest : public test::AdsFixture {
protected:
    /// The real splash and menu scenes' services, each in a scene of that name of its own (the
    /// game's splash components would move on to the menu meanwhile), with the splash ad's launch
    /// rule set before anything starts.
    AdsOpenAdsSplashScreen* loadSplash(int session) {
        const std::filesystem::path root = dir.path() / "resources";
        for (const auto& [scene, services] :
             {std::pair{"SplashScene", "SplashServices"}, std::pair{"MenuScene", "SceneServices"}}) {
            const std::filesystem::path templ = std::string("templates/services/") + services + ".json";
            std::filesystem::create_directories(root / "scenes");
            std::filesystem::create_directories((root / templ).parent_path());
            // Tests that play several launches come here repeatedly, so files from an earlier call
            // are overwritten; copying would otherwise fail on an existing file.
            std::filesystem::copy_file(test::resourceDir() / templ, root / templ,
                                       std::filesystem::copy_options::overwrite_existing);
            std::ofstream(root / "scenes" / (std::string(scene) + ".json"))
                << R"({"objects": [{"template": "templates/services/)" << services << R"("}]})";
        }
        world->resources().setRoot(root);
        EXPECT_TRUE(world->loadSceneNow("SplashScene"));
        // Set by hand, since the scene built here holds only the services and no splash screen
        // that would maintain the flag.
        GameContext::IsSplashScreen = true;
        auto* splash = world->findObjectOfType<AdsOpenAdsSplashScreen>();
        splash->Session = session;
        splash->TimeSessionFirst = 7;
        splash->TimeSessionContinue = 5;
        splash->TimeNoAoa = 3;
        return splash;
    }
    // Counts full-screen ads shown so far, not those on screen now, so the number stays the same
    // after an ad closes.
    int fullScreenShown() {
        return static_cast<sdk::HeadlessPresenter&>(host->runtime().presenter()).fullScreenCount();
    }
    /// The platform says the app went to the background and came back.
    void leaveAndReturn() {
        engine::AppEvents::dispatch(engine::AppEvent::DidEnterBackground);
        engine::AppEvents::dispatch(engine::AppEvent::DidEnterForeground);
    }
    AdsAppOpenAds* addAppOpen(int cappingTime = 10) {
        add<UMP_Admob>("UMP_Admob");
        return add<AdsAppOpenAds>("AdsAppOpenAds", [=](AdsAppOpenAds& a) {
            a.CappingTime = cappingTime;
            a.AdUnitId = "appopen";
        });
    }
    // An attempt to show the ad logs its conditions separated by "||"; an unchanged count
    // therefore means that no attempt was made.
    size_t flagLines() { return log.count("||"); }
};

// A launch numbered below Session gets the short 3 seconds and no ad. From Session on the ad
// shows, with 7 seconds on the very first launch and 5 on later ones. Session 2 thus gives 3, 5,
// 5, and Session 1 gives 7, 5.
TEST_F(AppOpenAdsTest, TheLaunchNumberDecidesTheSplashDurationAndWhetherTheSplashAdShows) {
    struct Launch {
        float duration;
        bool shown;
    };
    struct Case {
        int session;
        std::vector<Launch> launches;
    };
    const Case cases[] = {
        {2, {{3, false}, {5, true}, {5, true}}},
        {1, {{7, true}, {5, true}}},
        {0, {{7, true}}},
        {3, {{3, false}, {3, false}, {5, true}}},
    };
    for (const auto& c : cases) {
        // Each case begins again at launch 1; within a case the store is kept, so every new world
        // counts as the next launch.
        store->deleteAll();
        for (size_t i = 0; i < c.launches.size(); ++i) {
            SCOPED_TRACE("Session " + std::to_string(c.session) + ", launch " + std::to_string(i + 1));
            makeWorld({});
            AdsOpenAdsSplashScreen* splash = loadSplash(c.session);
            run(4.0);
            EXPECT_EQ(store->getInt("open_session_splash"), static_cast<int>(i + 1));
            EXPECT_EQ(splash->GetTimeAoa(), c.launches[i].duration);
            EXPECT_EQ(fullScreenShown(), c.launches[i].shown ? 1 : 0);
            EXPECT_NE(splash->HeldAd(), nullptr);  // loaded either way
        }
    }
}

TEST_F(AppOpenAdsTest, ASplashAdLoadedAfterTheProgressEndedIsNotShownButReturningToTheAppShowsIt) {
    answers().script(Request::AppOpenLoad, sdk::Answer{Outcome::Ok, 6.0});  // the splash ad's load
    // This makes the start launch number 5, well past Session 2, so the launch rule cannot be what
    // holds the ad back.
    store->setInt("open_session_splash", 4);
    AdsOpenAdsSplashScreen* splash = loadSplash(2);
    run(4.0);
    GameContext::IsSplashScreen = false;  // the progress bar has completed
    // The load takes 6 seconds, so the ad arrives in this stretch, after the splash flag was
    // cleared.
    run(4.0);
    ASSERT_NE(splash->HeldAd(), nullptr);
    EXPECT_EQ(fullScreenShown(), 0);
    leaveAndReturn();
    run(0.5);
    EXPECT_EQ(fullScreenShown(), 1);
}

TEST_F(AppOpenAdsTest, ReturningDuringTheSplashShowsTheLoadedAdWhateverTheLaunchNumber) {
    // Launch 1 lies below Session 5, so the splash does not show the ad by itself; only the return
    // to the app can.
    AdsOpenAdsSplashScreen* splash = loadSplash(5);
    std::vector<OpenAdsStatus> told;
    splash->OpenAdsShowCallback.Add(splash, [&](OpenAdsStatus s) { told.push_back(s); });
    run(4.0);
    EXPECT_EQ(fullScreenShown(), 0);
    leaveAndReturn();
    run(0.5);
    EXPECT_EQ(fullScreenShown(), 1);
    EXPECT_TRUE(splash->isShowingAd);
    run(4.0);
    // The splash component announces the close but not the show, unlike AdsAppOpenAds, which
    // announces both.
    EXPECT_EQ(told, std::vector<OpenAdsStatus>{OpenAdsStatus::Close});
    EXPECT_EQ(splash->HeldAd(), nullptr);  // and no other ad is loaded
    run(5.0);
    EXPECT_EQ(splash->HeldAd(), nullptr);
}

TEST_F(AppOpenAdsTest, ForegroundReturnsShowTheAdOutsideThePauseAndLoadTheNext) {
    AdsAppOpenAds* a = addAppOpen(10);
    std::vector<OpenAdsStatus> told;
    a->OpenAdsShowCallback.Add(a, [&](OpenAdsStatus s) { told.push_back(s); });
    run(3.0);
    ASSERT_TRUE(a->IsAdAvailable());
    leaveAndReturn();
    run(1.4);
    EXPECT_EQ(fullScreenShown(), 0);  // 1.5 s of game time after coming back
    run(0.4);
    EXPECT_EQ(fullScreenShown(), 1);
    EXPECT_TRUE(log.contains("Showing app open ad."));
    EXPECT_TRUE(a->IsCapping());
    run(4.0);
    EXPECT_EQ(told, (std::vector<OpenAdsStatus>{OpenAdsStatus::Show, OpenAdsStatus::Close}));
    ASSERT_TRUE(a->IsAdAvailable());  // the load after closing

    const size_t before = flagLines();
    // The pause began when the ad opened, about 4 seconds ago. This wait and the next bring it to
    // roughly 11 seconds, past the 10 set above.
    leaveAndReturn();  // within the pause: nothing at all
    run(3.0);
    EXPECT_EQ(flagLines(), before);
    EXPECT_EQ(fullScreenShown(), 1);
    run(4.0);  // the pause is over
    leaveAndReturn();
    run(2.0);
    EXPECT_EQ(fullScreenShown(), 2);
    // Two ads were shown but the counter stands at 1, so it does not count shows.
    EXPECT_EQ(store->getInt("open_session"), 1);
}

TEST_F(AppOpenAdsTest, ConditionsThatKeepTheAdOff) {
    struct Case {
        const char* name;
        std::function<void()> before;
        // Log text expected from the attempt. The first flag is False only for the expired ad; in
        // the other cases an ad is held but may not be shown.
        const char* flags;
    };
    const Case cases[] = {
        {"just after a mediation ad closed",
         [this] {
             AdsManager::Instance().ShowInterNoCapping();
             run(0.5);
             leaveAndReturn();  // while the interstitial is on screen
             run(3.0);          // it closes; the foreground attempt comes within 1.7 s of that
         },
         "True||False||"},
        {"expired", [this] { clock.advance(std::chrono::hours(4) + std::chrono::minutes(1)); },
         "False||False||"},
        {"ads removed", [] { test::AdsFixture::SetRemoveAds(true); }, "True||False||"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeWorld({});
        // The saved record is process-wide, so the removal flag is put back for each case. The
        // last case sets it only after the ad has loaded, which is why its first flag stays True.
        test::AdsFixture::SetRemoveAds(false);
        addManager();
        addAppOpen();
        run(3.0);
        log.clear();
        c.before();
        // The mediation case leaves and returns while its interstitial is on screen, so it must
        // not do so a second time here.
        if (std::string(c.name) != "just after a mediation ad closed") {
            leaveAndReturn();
            run(2.0);
        }
        EXPECT_TRUE(log.contains(c.flags)) << (log.lines().empty() ? "" : log.lines().front());
        EXPECT_TRUE(log.contains("App open ad is not ready yet."));
        EXPECT_FALSE(log.contains("Showing app open ad."));
    }
}

TEST_F(AppOpenAdsTest, AFailedLoadIsLoggedAndNotRetriedAndAFailedOpenLoadsAgain) {
    answers().script(Request::AppOpenLoad, Outcome::NoFill);
    AdsAppOpenAds* a = addAppOpen();
    // Ten quiet seconds after the failure show that no retry is scheduled. The scripted failure is
    // used up by then, so the explicit load that follows succeeds.
    run(10.0);
    EXPECT_TRUE(log.contains("Qx (AdsAppOpenAds) - (LoadOpenAds) - Failed: Code: 3, Message: No fill"));
    EXPECT_EQ(a->HeldAd(), nullptr);
    a->LoadOpenAds();
    run(2.0);
    ASSERT_NE(a->HeldAd(), nullptr);
    answers().script(Request::AppOpenShow, Outcome::Fail);
    std::vector<OpenAdsStatus> told;
    a->OpenAdsShowCallback.Add(a, [&](OpenAdsStatus s) { told.push_back(s); });
    a->ShowAdIfAvailable();
    run(0.5);
    EXPECT_EQ(told, std::vector<OpenAdsStatus>{OpenAdsStatus::Failed});
    EXPECT_TRUE(log.contains("App open ad failed to open full screen content with error : "));
    // A failed open, unlike a failed load, requests a new ad by itself.
    run(2.0);
    EXPECT_NE(a->HeldAd(), nullptr);
}

TEST_F(AppOpenAdsTest, AnswersArrivingAfterTheComponentIsGoneDoNothing) {
    answers().setLatency(Request::AppOpenLoad, 3.0);
    AdsAppOpenAds* a = addAppOpen();
    run(1.5);  // the network has started; the load is on its way
    world->destroy(&a->gameObject());
    run(5.0);
    leaveAndReturn();
    run(2.0);
    EXPECT_FALSE(log.contains("(LoadOpenAds) - Success"));
    // The component must take its app-state subscription with it; a handler left behind would be
    // called for a destroyed object on the next return.
    EXPECT_EQ(host->adNetwork().appState().subscribers(), 0u);
}

TEST_F(AppOpenAdsTest, TheSplashComponentLeavingDropsTheAnnouncementSubscribersWithoutANewConsentStep) {
    loadSplash(2);
    run(3.0);
    // Clears the splash scene's own consent line, so that the count below covers only what happens
    // from the change of scene on.
    log.clear();
    world->loadScene("MenuScene");
    run(0.5);
    // the menu's own consent component runs its step once; nothing is created for the leaving one
    EXPECT_EQ(log.count("Qxv - START UMP"), 1u);
    EXPECT_EQ(world->findObjectsOfType<UMP_Admob>().size(), 1u);
    EXPECT_EQ(world->findObjectOfType<UMP_Admob>()->AoAInitCallback.Count(), 0u);
}

TEST_F(AppOpenAdsTest, BackfillLoadsHoldsOneAdAndLoadsAgainAfterClosing) {
    auto* b = add<AdmobInterBackfill>("Backfill", [](AdmobInterBackfill& x) { x.AdUnitId = "backfill"; });
    // Called before any frame has run, so nothing is loaded yet: the request only logs and is not
    // kept for later.
    b->ShowAd();
    EXPECT_TRUE(log.contains("Interstitial ad is not ready yet."));
    run(2.0);
    // The ad is kept here so that it can still be questioned after the component has dropped it.
    auto first = b->HeldAd();
    ASSERT_NE(first, nullptr);
    b->LoadAd();
    EXPECT_FALSE(first->canShowAd());  // destroyed before the new request
    EXPECT_TRUE(log.contains("Destroying interstitial ad."));
    run(2.0);
    b->ShowAd();
    run(5.0);
    EXPECT_TRUE(log.contains("Interstitial ad full screen content closed."));
    run(2.0);
    EXPECT_NE(b->HeldAd(), nullptr);

    // Two ways for a load to bring no ad: an answer with neither ad nor error, and a proper error.
    // Each has its own log line.
    const std::pair<Outcome, const char*> loads[] = {
        {Outcome::Empty, "Unexpected error: Interstitial load event fired with null ad and null error."},
        {Outcome::Fail, "Interstitial ad failed to load an ad with error : "},
    };
    for (const auto& [outcome, line] : loads) {
        answers().script(Request::BackfillLoad, outcome);
        b->LoadAd();
        run(2.0);
        EXPECT_TRUE(log.contains(line));
        // The ad held before was destroyed by the new request, so a failed load leaves nothing to
        // show.
        EXPECT_EQ(b->HeldAd(), nullptr);
    }
}

}  // namespace
