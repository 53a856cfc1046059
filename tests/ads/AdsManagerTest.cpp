/*
 * Drives AdsManager through start-up, loading, showing and closing against a local mediation SDK
 * whose answers each test sets. Requests go in through the manager's show methods; results are
 * read from callbacks, the mediation's unit states, the stored analytics rows and the sent
 * attribution reports. Answers that concern start-up loads are set before the manager is added,
 * since it begins loading when it starts. Flags such as AdsCapping::IsCanShowInter are
 * process-wide, so a test with several cases puts them back itself. The last tests destroy a
 * manager while its ad is still under way and follow what reaches its successor.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/AdsEventQueue.h"
#include "ads/AdsRewardID.h"
#include "tests/ads/AdsFixture.h"

namespace {

using sdk::Outcome;
using sdk::Request;

class AdsManagerTest : public test::AdsFixture {};

TEST_F(AdsManagerTest, StartsTheSdkThenSetsUpEveryFormatOrStartsNothingWhenOff) {
    // With IsOff set, the SDK is not even initialized, so no format can load. With it clear, the
    // banner appears by itself after start-up while the medium rectangle stays hidden until asked
    // for.
    for (bool off : {true, false}) {
        SCOPED_TRACE(off ? "off" : "on");
        makeWorld({});
        int inits = 0;
        AdsManager* m = addManager(off);
        // The listener is added before the first frame runs, so it cannot miss the initialization;
        // the count also shows that it is announced once only.
        m->MaxInitCallback.Add(m, [&] { ++inits; });
        run(3.0);
        EXPECT_EQ(mediation().isInitialized(), !off);
        EXPECT_EQ(inits, off ? 0 : 1);
        EXPECT_EQ(m->IsVideoAvailable(), !off);
        EXPECT_EQ(m->IsInterAvailable(), !off);
        EXPECT_EQ(mediation().inlineVisible("banner"), !off);
        EXPECT_FALSE(mediation().inlineVisible("mrec"));
    }
}

/// One reward request and what its callers get back.
struct RewardCase {
    const char* name;
    bool rewardedReady;
    bool interReady;
    // How showing the rewarded ad ends; it has no effect in the cases where that ad is not loaded.
    Outcome show;
    std::vector<int> firstCaller;  ///< ids the caller's callback received
};

TEST_F(AdsManagerTest, RewardRequestsCallBackWithTheirOwnIdAtMostOnce) {
    const RewardCase cases[] = {
        {"rewarded watched", true, true, Outcome::Ok, {AdsRewardID::FreeDiamond}},
        {"rewarded closed early", true, true, Outcome::Early, {}},
        {"rewarded fails to display", true, true, Outcome::Fail, {}},
        {"interstitial in its place", false, true, Outcome::Ok, {AdsRewardID::FreeDiamond}},
        {"neither ready", false, false, Outcome::Ok, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeWorld({});
        // An answer of Never keeps a format unloaded without reporting a failure, so the manager
        // simply has nothing ready.
        if (!c.rewardedReady) answers().setOutcome(Request::RewardedLoad, Outcome::Never);
        if (!c.interReady) answers().setOutcome(Request::InterstitialLoad, Outcome::Never);
        answers().setOutcome(Request::RewardedShow, c.show);
        AdsManager* m = addManager();
        run(3.0);
        std::vector<int> got, failed;
        // Ids reported as failed are collected apart from the paid ones: a failed display must
        // reach this callback and not the caller's.
        m->RewardFailedCallback = [&](int id) { failed.push_back(id); };
        m->ShowRewardVideo(AdsRewardID::FreeDiamond, [&](int id) { got.push_back(id); });
        // The id is stored at the moment of the request, even when no ad is ready to show.
        EXPECT_EQ(m->PendingRewardId(), AdsRewardID::FreeDiamond);
        run(8.0);
        EXPECT_EQ(got, c.firstCaller);
        // Only a rewarded ad that was loaded and then failed to display counts as a failure;
        // closing early or having nothing ready reports none.
        EXPECT_EQ(failed, c.show == Outcome::Fail && c.rewardedReady
                              ? std::vector<int>{AdsRewardID::FreeDiamond}
                              : std::vector<int>{});
        // a later interstitial for the app-open slot never pays the same request again
        m->ShowInterOpenAds(false);
        run(8.0);
        EXPECT_EQ(got, c.firstCaller);
    }
}

// None of the three requests can show an ad, so each only updates the pending state. The second
// replaces the id and callback of the first; the third has no callback, so it replaces the id
// alone and leaves the second callback in place. When an interstitial finally pays, that callback
// is the one called.
TEST_F(AdsManagerTest, ALaterRequestReplacesTheEarlierAndACallerWithoutCallbackReachesThePreviousOne) {
    answers().setOutcome(Request::RewardedLoad, Outcome::Never);
    answers().setOutcome(Request::InterstitialLoad, Outcome::NoFill);
    AdsManager* m = addManager();
    run(2.0);
    std::vector<std::string> calls;
    m->ShowRewardVideo(AdsRewardID::X3, [&](int id) { calls.push_back("first " + std::to_string(id)); });
    m->ShowRewardVideo(AdsRewardID::RewardLose,
                       [&](int id) { calls.push_back("second " + std::to_string(id)); });
    m->ShowRewardVideo(AdsRewardID::BoosterMagnet, nullptr);
    EXPECT_EQ(m->PendingRewardId(), AdsRewardID::BoosterMagnet);
    // an interstitial arrives at last and stands in for the pending request
    answers().setOutcome(Request::InterstitialLoad, Outcome::Ok);
    // Six seconds are enough for the 5 second interstitial poll to ask again and receive the new
    // answer.
    run(6.0);
    ASSERT_TRUE(m->IsInterAvailable());
    m->ShowInterReward(AdsRewardID::BoosterMagnet, nullptr);
    run(6.0);
    EXPECT_EQ(calls, std::vector<std::string>{"second 5"});
}

TEST_F(AdsManagerTest, AnInterstitialStandingInForARewardLogsItsEvents) {
    // Must come before the ad, because most events are dropped until analytics has started.
    startAnalytics();
    answers().setOutcome(Request::RewardedLoad, Outcome::Never);
    AdsManager* m = addManager();
    run(3.0);
    int rewarded = 0;
    // The comparison adds 1 only for the expected id, so a call with another id would leave the
    // count at 0.
    m->ShowRewardVideo(AdsRewardID::BoosterX2Speed,
                       [&](int id) { rewarded += id == AdsRewardID::BoosterX2Speed; });
    run(1.0);
    EXPECT_EQ(rewarded, 0);  // only once it closes
    run(5.0);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(storedEvents("i_inter_reward").size(), 1u);
    EXPECT_EQ(storedEvents("i_inter").size(), 2u);
    EXPECT_TRUE(storedEvents("WatchAds").empty());
}

TEST_F(AdsManagerTest, AWatchedRewardedAdLogsWatchAdsWithTheRewardIdBeforeTheCallback) {
    startAnalytics();
    AdsManager* m = addManager();
    run(3.0);
    // The count is taken inside the callback: 1 means the event was already stored when the caller
    // was told, whereas logging after the callback would give 0.
    size_t storedAtCallback = 0;
    m->ShowRewardVideo(AdsRewardID::BoosterProtect,
                       [&](int) { storedAtCallback = storedEvents("WatchAds").size(); });
    run(8.0);
    EXPECT_EQ(storedAtCallback, 1u);
    for (const auto& e : storedRows())
        if (e.name == "WatchAds") {
            // The stored value is the requested reward's id, here 6 for BoosterProtect.
            EXPECT_EQ(e.params, R"({"AdsSuccess":6})");
        }
    EXPECT_EQ(storedEvents("i_reward").size(), 1u);
}

TEST_F(AdsManagerTest, LoadsAreRetriedOnTheirTimers) {
    // the first rewarded load fails, every later one never answers: only the 6 s poll asks again;
    // interstitial loads never answer: the 5 s poll, re-armed by the 8 s routine, asks again
    answers().script(Request::MediationStart, sdk::Answer{Outcome::Ok, 0.0});
    // A scripted answer is used once, ahead of the standing outcome set on the next line, so only
    // the first load fails.
    answers().script(Request::RewardedLoad, sdk::Answer{Outcome::NoFill, 0.5});
    answers().setOutcome(Request::RewardedLoad, Outcome::Never);
    answers().setOutcome(Request::InterstitialLoad, Outcome::Never);
    addManager();
    run(0.05);
    struct Check {
        // Seconds since the test began, with the total number of load calls expected by then.
        double at;
        int rewardedCalls;
        int interCalls;
    };
    // started at ~0.02 s: rewarded asks at 0, 0.5 (failure), 6.5, 12.5, 18.5; interstitial at 0, 5,
    // 8 (routine, re-arming the poll to 13), 13, 16 (re-arming to 21)
    const Check checks[] = {{0.4, 1, 1},  {0.6, 2, 1},  {4.9, 2, 1},  {5.1, 2, 2},
                            {6.4, 2, 2},  {6.6, 3, 2},  {7.9, 3, 2},  {8.1, 3, 3},
                            {12.4, 3, 3}, {12.6, 4, 3}, {13.1, 4, 4}, {16.1, 4, 5},
                            {18.4, 4, 5}, {18.6, 5, 5}, {20.9, 5, 5}, {21.1, 5, 6}};
    double now = 0.05;
    // The checks lie close around the expected requests, so one that comes early or late shows.
    // The row at 12.4 still expects 3 interstitial calls: without re-arming, the poll would have
    // asked again at 10.
    for (const auto& c : checks) {
        run(c.at - now);
        now = c.at;
        EXPECT_EQ(mediation().loadCalls("rewarded"), c.rewardedCalls) << "at " << c.at;
        EXPECT_EQ(mediation().loadCalls("inter"), c.interCalls) << "at " << c.at;
    }
}

TEST_F(AdsManagerTest, EveryPaidImpressionLogsTwoAnalyticsEventsAndOneRevenueReport) {
    // Attribution is fully started before the manager exists, so that the banner's early
    // impression is reported as well.
    host->attribution().init("key", "", {});
    host->attribution().start();
    host->attribution().startAdRevenue({});
    // the revenue events do not wait for the start-up flag, but the SDK must have started
    host->analytics().checkAndFixDependencies([](auto) {});
    AdsManager* m = addManager();
    run(3.0);
    const auto before = storedRows().size();  // the banner's impression
    ASSERT_EQ(before, 2u);
    // The scene has no pause component, so a paced ShowInter would be refused; this call passes
    // the pacing by.
    m->ShowInterNoCapping();
    run(5.0);
    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), before + 2);
    EXPECT_EQ(rows[before].name, "ad_impression_abi");
    EXPECT_EQ(rows[before + 1].name, "ad_impression");
    // Both events of one impression carry the same parameters, so checking the text of one covers
    // the other.
    EXPECT_EQ(rows[before].params, rows[before + 1].params);
    EXPECT_EQ(
        rows[before].params,
        R"({"ad_platform":"AppLovin","ad_source":"Lantern Exchange","ad_unit_name":"inter","ad_format":"INTER","value":0.0062,"currency":"USD"})");
    int revenueReports = 0;
    for (const auto& e : host->localAttribution().sent())
        if (e.kind == "ad_revenue") ++revenueReports;
    // One report for the banner and one for the interstitial, matching the four analytics rows.
    EXPECT_EQ(revenueReports, 2);
    auto sent = host->localAttribution().sent();
    std::erase_if(sent, [](const auto& e) { return e.kind != "ad_revenue"; });
    const auto& last = sent.back();
    // Values are read by position, so their order is checked along with their content. The
    // platform name is spelled with a small first letter here, unlike in the analytics event, and
    // the value is sent as text.
    EXPECT_EQ(last.values.at(4), (std::pair<std::string, std::string>{"ad_platform", "appLovin"}));
    EXPECT_EQ(last.values.at(8), (std::pair<std::string, std::string>{"placement", ""}));
    EXPECT_EQ(last.values.at(9), (std::pair<std::string, std::string>{"value", "0.0062"}));
}

TEST_F(AdsManagerTest, PacedInterstitialsNeedAStartedPauseComponentAndResetThePendingId) {
    struct Case {
        const char* name;
        bool cappingStarted;
        bool removeAds;
        bool shown;
    };
    for (const Case c : {Case{"no pause component", false, false, false}, Case{"allowed", true, false, true},
                         Case{"ads removed", true, true, false}}) {
        SCOPED_TRACE(c.name);
        makeWorld({});
        // The flag survives makeWorld, so an earlier case could leave it set; the first case
        // depends on it being false with no pause component to raise it.
        AdsCapping::IsCanShowInter = false;
        test::AdsFixture::SetRemoveAds(c.removeAds);
        AdsManager* m = addManager();
        if (c.cappingStarted) add<AdsCapping>("AdsCapping", [](AdsCapping& a) { a.Time = 10; });
        run(3.0);
        m->ShowInterReward(AdsRewardID::X3, nullptr);  // not ready yet? it is: shown and closed
        run(6.0);
        m->ShowInter();
        EXPECT_EQ(m->PendingRewardId(), 0);
        EXPECT_FALSE(m->IsInterReward());
        run(0.5);
        EXPECT_EQ(mediation().unitState("inter") == sdk::mediation::LocalMediation::UnitState::Showing,
                  c.shown);
        if (c.shown) {
            EXPECT_FALSE(AdsCapping::IsCanShowInter);
        }
    }
}

TEST_F(AdsManagerTest, RemovedAdsMeanNoBannerNorMediumRectangleButRewardsStillWork) {
    // Set before the manager starts, because the banner would otherwise be requested during
    // start-up.
    test::AdsFixture::SetRemoveAds(true);
    AdsManager* m = addManager();
    run(3.0);
    EXPECT_FALSE(mediation().inlineVisible("banner"));
    // Zero started loads means these formats are not requested at all, which is stricter than
    // being loaded and hidden.
    EXPECT_EQ(mediation().loadsStarted("banner"), 0);
    EXPECT_EQ(mediation().loadsStarted("mrec"), 0);
    m->ShowMRect();
    run(2.0);
    EXPECT_FALSE(mediation().inlineVisible("mrec"));
    EXPECT_TRUE(m->IsInterAvailable());
    int got = 0;
    m->ShowRewardVideo(AdsRewardID::X3, [&](int id) { got = id; });
    run(8.0);
    EXPECT_EQ(got, AdsRewardID::X3);
}

TEST_F(AdsManagerTest, TheMediumRectangleAndTheBannerTakeTurns) {
    AdsManager* m = addManager();
    run(3.0);
    struct Step {
        std::function<void()> act;
        bool banner, mrec;
    };
    const Step steps[] = {
        {[m] { m->HideMRect(); }, true, false},  // without a ShowMRect first: the banner shows
        {[m] { m->ShowMRect(); }, false, true},
        {[m] { m->HideMRect(); }, true, false},
        {[m] { m->DestroyBanner(); }, false, false},
    };
    // All steps act on the same manager, so each begins where the previous one ended: showing the
    // rectangle hides the banner, hiding it brings the banner back, and destroying the banner
    // leaves neither.
    for (const auto& s : steps) {
        s.act();
        run(2.0);
        EXPECT_EQ(mediation().inlineVisible("banner"), s.banner);
        EXPECT_EQ(mediation().inlineVisible("mrec"), s.mrec);
    }
}

TEST_F(AdsManagerTest, EnablingAgainStartsAgainWithoutDoublingTheHandlers) {
    AdsManager* m = addManager();
    run(3.0);
    // Switching the object off and on makes the manager start a second time. One watched ad must
    // still give one call, not one for each start.
    m->SetActive(false);
    m->SetActive(true);
    run(3.0);
    int calls = 0;
    m->ShowRewardVideo(AdsRewardID::X3, [&](int) { ++calls; });
    run(8.0);
    EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {

TEST_F(AdsManagerTest, AnAdEndingAfterTheManagerIsGoneCallsNobody) {
    AdsManager* m = addManager();
    run(3.0);
    int calls = 0;
    m->ShowRewardVideo(AdsRewardID::RewardLose, [&](int) { ++calls; });
    run(1.0);  // on screen now
    // The manager goes while its ad is on screen, so the reward and the close happen without it.
    world->destroy(&m->gameObject());
    run(8.0);  // the reward and the close arrive with nobody left to hear them
    EXPECT_EQ(calls, 0);
    // the next scene's manager works as usual
    AdsManager* next = addManager();
    run(3.0);
    next->ShowRewardVideo(AdsRewardID::RewardLose, [&](int) { ++calls; });
    run(8.0);
    // The total stays at 1: the new manager pays its own request and does not revive the callback
    // of the destroyed one.
    EXPECT_EQ(calls, 1);
}

}  // namespace

namespace {

// The lose popup's replay asks for an interstitial and leaves for the loading scene, which has no
// ads manager; the game scene after it has one.
TEST_F(AdsManagerTest, AnInterstitialEndingBetweenScenesReachesTheNextScenesManagerOnce) {
    struct Case {
        const char* name;
        // With 0 no frame runs between the request and the destruction, so even the ad's
        // appearance happens after the first manager is gone.
        double onScreenBeforeTheSceneChange;
        // What each manager's AdsShowCallback passed on: true when the ad appears, false when it
        // closes. Together the two lists hold each message once.
        std::vector<bool> toldFirst, toldNext;
    };
    const Case cases[] = {
        {"the scene changes as it is asked for", 0.0, {}, {true, false}},
        {"the scene changes while it is on screen", 1.0, {true}, {false}},
    };
    // Each impression also stores an ad_impression_abi row, so the exact name is compared to count
    // it once; the format check leaves out the banner.
    auto interImpressions = [this] {
        int n = 0;
        for (const auto& row : storedRows())
            if (row.name == "ad_impression" && row.params.find(R"("ad_format":"INTER")") != std::string::npos)
                ++n;
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        makeWorld({});
        host->attribution().init("key", "", {});
        host->attribution().start();
        host->attribution().startAdRevenue({});
        host->analytics().checkAndFixDependencies([](auto) {});
        std::vector<bool> toldFirst, toldNext;
        AdsManager* first = addManager();
        first->AdsShowCallback.Add(first, [&](bool shown) { toldFirst.push_back(shown); });
        run(3.0);
        const int impressionsBefore = interImpressions();
        first->ShowInterNoCapping();
        if (c.onScreenBeforeTheSceneChange > 0) run(c.onScreenBeforeTheSceneChange);
        world->destroy(&first->gameObject());
        run(6.0);  // the loading scene
        EXPECT_EQ(toldFirst, c.toldFirst);
        // With no manager alive, the ad's remaining events wait in the queue instead of being
        // lost.
        EXPECT_GT(AdsEventQueue::Held(), 0u);

        AdsManager* next = addManager();
        // The listener is in place before the new manager's first frame, so it hears the held
        // events when they are handed over.
        next->AdsShowCallback.Add(next, [&](bool shown) { toldNext.push_back(shown); });
        run(3.0);
        EXPECT_EQ(toldNext, c.toldNext);
        EXPECT_EQ(AdsEventQueue::Held(), 0u);
        int revenueReports = 0;
        for (const auto& e : host->localAttribution().sent())
            if (e.kind == "ad_revenue" &&
                std::find(e.values.begin(), e.values.end(),
                          std::pair<std::string, std::string>{"ad_format", "INTER"}) != e.values.end())
                ++revenueReports;
        // The impression must survive the change of scene without being logged again by the second
        // manager; the revenue report below follows the same rule.
        EXPECT_EQ(interImpressions() - impressionsBefore, 1);
        EXPECT_EQ(revenueReports, 1);
    }
}

}  // namespace
