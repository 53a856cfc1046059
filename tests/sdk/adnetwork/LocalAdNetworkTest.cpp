/*
 * Runs the local ad network through loading, showing, expiry, early destruction and app state
 * notices. Loads and showings finish later, so a test starts one, pumps the runtime, and only then
 * reads what the callbacks recorded. Two kinds of time are in play: pumping moves callbacks along,
 * while the fixture's `now` ages loaded ads and moves only when a test changes it. Outcomes are
 * scripted on the runtime's answers before the call that uses them.
 */
#include <gtest/gtest.h>

#include <thread>

#include "sdk/adnetwork/LocalAdNetwork.h"
#include "tests/sdk/SdkFixture.h"

namespace sdk::adnetwork {
namespace {

class LocalAdNetworkTest : public test::SdkFixture {
protected:
    // The base call comes first because it creates the runtime that the network is built on.
    void SetUp() override {
        SdkFixture::SetUp();
        networkPtr = std::make_unique<LocalAdNetwork>(runtime);
    }
    // Returns null if the load brings no ad. Only AppOpenLoad selects an app open ad; another kind
    // loads an interstitial. The completion writes to a local by reference, so the pump has to
    // outlast the load before this returns.
    std::shared_ptr<FullScreenAd> load(Request kind = Request::AppOpenLoad) {
        std::shared_ptr<FullScreenAd> got;
        auto done = [&](std::shared_ptr<FullScreenAd> ad, std::optional<LoadAdError>) {
            got = std::move(ad);
        };
        if (kind == Request::AppOpenLoad)
            net().loadAppOpenAd("unit", {}, done);
        else
            net().loadInterstitialAd("unit", {}, done);
        pumpFor(1.5);
        return got;
    }
    // Shows the ad and returns its events in the order they were raised, with errors as "failed"
    // plus their code. Handlers are connected before `show` so that an event raised during that
    // call is caught too.
    std::vector<std::string> watch(FullScreenAd& ad) {
        std::vector<std::string> events;
        conns.clear();  // the handlers of an earlier watch refer to its own list
        conns.push_back(ad.opened.connect([&events] { events.push_back("opened"); }));
        conns.push_back(ad.impressionRecorded.connect([&events] { events.push_back("impression"); }));
        conns.push_back(
            ad.paid.connect([&events](const AdValue& v) { events.push_back("paid " + v.currencyCode); }));
        conns.push_back(ad.closed.connect([&events] { events.push_back("closed"); }));
        conns.push_back(ad.failedToOpen.connect(
            [&events](const AdError& e) { events.push_back("failed " + std::to_string(e.code)); }));
        ad.show();
        // The wait follows the configured length, so a longer setting still leaves a second for
        // "closed" to arrive.
        pumpFor(runtime->config().appOpenSeconds + 1.0);
        return events;
    }
    LocalAdNetwork& net() { return *networkPtr; }
    std::unique_ptr<LocalAdNetwork> networkPtr;

    // Declared after the network, so the connections are released before it, and both go before
    // the base class's runtime.
    std::vector<Connection> conns;
};

// An empty outcome calls back with neither an ad nor an error, so a caller that tests only the
// error would go on to use a null ad. An interstitial load takes its answer from BackfillLoad.
TEST_F(LocalAdNetworkTest, LoadCompletionsGiveAnAdAnErrorOrNeither) {
    struct Case {
        Outcome outcome;
        bool ad;
        bool error;
    };
    for (const Case c : {Case{Outcome::Ok, true, false}, Case{Outcome::NoFill, false, true},
                         Case{Outcome::Fail, false, true}, Case{Outcome::Empty, false, false}}) {
        runtime->answers().script(Request::BackfillLoad, c.outcome);
        int calls = 0;
        bool gotAd = false, gotError = false;
        net().loadInterstitialAd("unit", {},
                                 [&](std::shared_ptr<FullScreenAd> ad, std::optional<LoadAdError> e) {
                                     ++calls;
                                     gotAd = ad != nullptr;
                                     gotError = e.has_value();
                                 });
        EXPECT_EQ(calls, 0);  // never during the call itself
        pumpFor(1.5);
        EXPECT_EQ(calls, 1) << outcomeName(c.outcome);
        EXPECT_EQ(gotAd, c.ad) << outcomeName(c.outcome);
        EXPECT_EQ(gotError, c.error) << outcomeName(c.outcome);
    }
}

TEST_F(LocalAdNetworkTest, AnAdShowsOnceWithItsEventsInOrder) {
    auto ad = load();
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->canShowAd());
    EXPECT_EQ(watch(*ad), (std::vector<std::string>{"opened", "impression", "paid USD", "closed"}));
    EXPECT_FALSE(ad->canShowAd());
    // A used ad answers a second `show` with error 1 instead of staying silent, so a caller
    // waiting for an end still gets one.
    EXPECT_EQ(watch(*ad), (std::vector<std::string>{"failed 1"}));
}

// Both ads load at the same `now`, since pumping does not move it. At 59 minutes both can show, at
// 61 the interstitial cannot, and at 4 hours 1 minute the app open ad cannot either; showing it
// then reports error 2.
TEST_F(LocalAdNetworkTest, AppOpenAdsExpireFourHoursAfterLoadingAndInterstitialsAfterOne) {
    auto appOpen = load(Request::AppOpenLoad);
    auto inter = load(Request::BackfillLoad);
    now += std::chrono::minutes(59);
    EXPECT_TRUE(appOpen->canShowAd());
    EXPECT_TRUE(inter->canShowAd());
    now += std::chrono::minutes(2);
    EXPECT_FALSE(inter->canShowAd());
    now += std::chrono::hours(3);
    EXPECT_FALSE(appOpen->canShowAd());
    EXPECT_EQ(watch(*appOpen), (std::vector<std::string>{"failed 2"}));
}

TEST_F(LocalAdNetworkTest, ADestroyedAdRaisesNothingMoreAndAFailedOpenReportsTheError) {
    auto ad = load();
    // This answer is used up by the first showing, so the second ad below opens normally.
    runtime->answers().script(Request::AppOpenShow, Outcome::Fail);
    EXPECT_EQ(watch(*ad), (std::vector<std::string>{"failed 4"}));

    auto second = load();
    std::vector<std::string> events;
    conns.push_back(second->opened.connect([&] {
        events.push_back("opened");
        second->destroy();  // the owner lets go while the ad opens
        // The handler drops the test's pointer while the ad is still raising `opened`, so the
        // showing must cope with losing that owner and raise no `paid` in the five seconds pumped
        // afterwards.
        second.reset();
    }));
    conns.push_back(second->paid.connect([&](const AdValue&) { events.push_back("paid"); }));
    second->show();
    pumpFor(5.0);
    EXPECT_EQ(events, (std::vector<std::string>{"opened"}));
}

TEST_F(LocalAdNetworkTest, AppStateNotificationsFromAnotherThreadReachTheMainThreadThroughTheExecutor) {
    std::vector<AppState> seen;
    const auto mainThread = std::this_thread::get_id();
    bool onMain = true;
    auto c = net().appState().subscribe([&](AppState s) {
        net().executeInUpdate([&, s] {
            onMain = onMain && std::this_thread::get_id() == mainThread;
            seen.push_back(s);
        });
    });
    std::thread platform([&] {
        net().appState().raise(AppState::Background);
        net().appState().raise(AppState::Foreground);
    });
    platform.join();
    // Joining the thread runs none of the queued steps; they wait for a pump, and one of zero
    // seconds is enough.
    EXPECT_TRUE(seen.empty());
    runtime->pump(0.0);
    EXPECT_EQ(seen, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
    EXPECT_TRUE(onMain);
    c.reset();
    net().appState().raise(AppState::Foreground);
    runtime->pump(0.0);
    EXPECT_EQ(seen.size(), 2u);
}

}  // namespace
}  // namespace sdk::adnetwork
