/*
 * The tests drive the start-up, analytics and attribution services against local SDKs, then judge
 * them by the rows in the event store, the captured log and the state of the SDK hosts. A test
 * adds a component, which activates it, and steps frames so that its start-up can finish before
 * anything is checked. Two conditions decide whether an event is stored: the SDK must have
 * started, and for many events the static flag of FirebaseExecute must be up as well. The tests
 * take these conditions apart by raising the same set of events under different combinations of
 * them.
 */
#include <gtest/gtest.h>

#include "services/AppflyerManager.h"
#include "services/FirebaseExecute.h"
#include "services/GameAnalytic.h"
#include "tests/support/sdk/ServicesWorld.h"

namespace {

using sdk::Outcome;
using sdk::Request;

class ServicesTest : public test::ServicesWorld {
protected:
    void SetUp() override {
        // The flag is static and outlives a test's world, so without this line a test that runs
        // after a successful start-up would begin with it already up.
        FirebaseExecute::isFirebaseInitialized = false;
        ServicesWorld::SetUp();
    }
    /// Every analytics operation, raised once.
    static void raiseAll() {
        GameAnalytic::Play(3);
        GameAnalytic::WatchAds(4);
        GameAnalytic::RewardAds();
        GameAnalytic::InterAds();
        GameAnalytic::InterShowError();
        GameAnalytic::InterRewardAds();
        GameAnalytic::OpenAds();
        GameAnalytic::InterLoadError();
        GameAnalytic::BannerAds();
        // Five levels go in but the full list below holds only three i_reward_bf names, so two of
        // these calls store nothing.
        for (int level : {-1, 0, 1, 2, 3}) GameAnalytic::RewardBackFillAds(level);
        GameAnalytic::AdsBackFillInter();
        GameAnalytic::AdsBackFillInter_Medium();
        GameAnalytic::AdsBackFillInter_AllPrice();
        GameAnalytic::Rate5();
        GameAnalytic::RateSmall();
    }
};

TEST_F(ServicesTest, EventsWaitingForStartUpAreDroppedBeforeItAndTheOthersStillTry) {
    // the SDK itself has started, the bootstrap has not raised its flag yet
    host->analytics().checkAndFixDependencies([](auto) {});
    run(1.0);
    raiseAll();
    // These four events do not wait for the flag, so a started SDK is enough to store them.
    EXPECT_EQ(storedEvents(), (std::vector<std::string>{"Play_3", "WatchAds", "rate_5", "rate_small"}));

    // Removes the four rows of the first round, so that the next list shows the second round
    // alone.
    host->runtime().database().value()->execute("DELETE FROM analytics_events");
    add<FirebaseExecute>("FirebaseExecute");
    run(1.0);
    ASSERT_TRUE(FirebaseExecute::isFirebaseInitialized);
    raiseAll();
    EXPECT_EQ(storedEvents(),
              (std::vector<std::string>{"Play_3", "WatchAds", "i_reward", "i_inter", "i_inter_error",
                                        "i_inter_reward", "i_open_ads", "i_inter_load_error", "i_banner",
                                        "i_reward_bf", "i_reward_bf_m", "i_reward_bf_ap", "i_back_fill",
                                        "i_back_fill_m", "i_back_fill_ap", "rate_5", "rate_small"}));
    // Rows come oldest first, so index 1 is WatchAds, the second event raised, carrying the 4
    // passed to it.
    EXPECT_EQ(storedRows().at(1).params, R"({"AdsSuccess":4})");
}

TEST_F(ServicesTest, EventsTheSdkRefusesGoToTheLogAndNeverToTheCaller) {
    raiseAll();  // the SDK has not started at all
    EXPECT_TRUE(storedEvents().empty());
    EXPECT_TRUE(log.contains("Play_3: analytics is not started"));
    EXPECT_TRUE(log.contains("WatchAds: analytics is not started"));
    EXPECT_FALSE(log.contains("i_inter"));  // dropped before even trying
}

TEST_F(ServicesTest, UnavailableAnalyticsIsLoggedAndLeavesTheFlagDownForTheRun) {
    // The answer is set before the component is added, because add() activates it and its check
    // may follow from then on.
    answers().setOutcome(Request::AnalyticsCheck, Outcome::Fail);
    FirebaseExecute* f = add<FirebaseExecute>("FirebaseExecute");
    run(2.0);
    EXPECT_FALSE(FirebaseExecute::isFirebaseInitialized);
    EXPECT_EQ(f->dependencyStatus, sdk::analytics::DependencyStatus::UnavailableMissing);
    EXPECT_TRUE(log.contains("Could not resolve all Firebase dependencies: UnavailableMissing"));
    EXPECT_FALSE(host->localMessaging().started());
    ASSERT_NE(FirebaseExecute::RemoteData, nullptr);
    EXPECT_EQ(FirebaseExecute::RemoteData->TimeShowInter, 0);
}

TEST_F(ServicesTest, StartUpEnablesCollectionSubscribesMessagingAndMessagesChangeNothing) {
    add<FirebaseExecute>("FirebaseExecute");
    run(2.0);
    EXPECT_TRUE(FirebaseExecute::isFirebaseInitialized);
    EXPECT_TRUE(host->localAnalytics().collectionEnabled());
    EXPECT_TRUE(host->localMessaging().started());
    EXPECT_EQ(host->localMessaging().token().size(), 32u);
    // Counted after start-up has settled, so a difference later could only come from the delivered
    // message.
    const auto objects = world->objectCount();
    host->localMessaging().deliver({"server", "m1", {{"k", "v"}}});
    run(0.5);
    EXPECT_EQ(world->objectCount(), objects);
    EXPECT_TRUE(log.contains("Enabling data collection."));
    EXPECT_TRUE(log.contains("Firebase Messaging Initialized"));
}

TEST_F(ServicesTest, TheAttributionManagerStartsTheSdkAndItsRevenueAddOnWhenItStarts) {
    // The key is set while the object is still inactive, so it is in place before the component
    // can start.
    add<AppflyerManager>("AppflyerManager", [](AppflyerManager& a) { a.Key = "attribution-developer-key"; });
    // Activation alone starts nothing; the start comes within the six frames of the next step.
    EXPECT_FALSE(host->localAttribution().started());
    run(0.1);
    EXPECT_TRUE(host->localAttribution().started());
    EXPECT_TRUE(host->localAttribution().adRevenueStarted());
    EXPECT_FALSE(log.contains("attribution-developer-key"));
}

}  // namespace
