/*
 * Checks that analytics refuses events until its dependency check succeeds, and what it stores
 * after that. Events go in through the analytics object and are read back through a separate
 * database connection on the same folder, so the assertions cover what reached the file. The check
 * answers through a callback, so it needs pumping, while logging gives its result at once.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "sdk/analytics/LocalAnalytics.h"
#include "tests/sdk/SdkFixture.h"

namespace sdk::analytics {
namespace {

class LocalAnalyticsTest : public test::SdkFixture {
protected:
    // Starts from a failure value, so a check that never answers cannot pass for Available.
    DependencyStatus check(LocalAnalytics& a) {
        DependencyStatus got = DependencyStatus::UnavailableOther;
        a.checkAndFixDependencies([&](DependencyStatus s) { got = s; });
        pumpFor(1.0);
        return got;
    }
    // A failed read fails the test and gives an empty list, so the error result is never unwrapped
    // as rows.
    std::vector<StoredEvent> stored() {
        Database db;
        EXPECT_TRUE(db.open(databaseFile(dir.path()), ""));
        auto rows = EventStore(db).list();
        EXPECT_TRUE(rows) << rows.error();
        return rows ? rows.value() : std::vector<StoredEvent>{};
    }
};

TEST_F(LocalAnalyticsTest, RefusesEventsUntilStartedThenStoresNameTimeAndOrderedParameters) {
    LocalAnalytics analytics(*runtime);
    EXPECT_FALSE(analytics.logEvent("Play_3"));
    ASSERT_EQ(check(analytics), DependencyStatus::Available);
    EXPECT_TRUE(analytics.logEvent("Play_3"));
    EXPECT_TRUE(analytics.logEvent("WatchAds", "AdsSuccess", 4));
    EXPECT_TRUE(analytics.logEvent(
        "ad_impression",
        {{"ad_platform", std::string("X")}, {"value", 0.5}, {"currency", std::string("USD")}}));
    const auto events = stored();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "Play_3");
    EXPECT_EQ(events[0].params, "{}");
    EXPECT_EQ(events[1].params, R"({"AdsSuccess":4})");
    EXPECT_EQ(events[2].params, R"({"ad_platform":"X","value":0.5,"currency":"USD"})");
    EXPECT_EQ(events[0].time.size(), 24u);  // 2024-01-01T00:00:00.000Z
    EXPECT_EQ(events[0].time.back(), 'Z');
}

TEST_F(LocalAnalyticsTest, RejectsMalformedNamesAndDropsEventsWhileCollectionIsOff) {
    LocalAnalytics analytics(*runtime);
    ASSERT_EQ(check(analytics), DependencyStatus::Available);
    // These fail in turn for being empty, starting with a digit, holding a space, holding a dash,
    // and being 41 characters long.
    for (const char* bad :
         {"", "3_play", "has space", "dash-ed", "x1234567890123456789012345678901234567890"})
        EXPECT_FALSE(analytics.logEvent(bad)) << bad;
    EXPECT_FALSE(analytics.logEvent("ok", "bad name", 1));
    analytics.setAnalyticsCollectionEnabled(false);
    // Logging reports success although nothing is stored, so switching collection off does not
    // look like an error to callers.
    EXPECT_TRUE(analytics.logEvent("i_inter"));
    EXPECT_TRUE(stored().empty());
}

TEST_F(LocalAnalyticsTest, TheCheckFailsWhenTheAnswerSaysSoOrTheFileCannotBeOpened) {
    runtime->answers().script(Request::AnalyticsCheck, Outcome::Fail);
    LocalAnalytics refused(*runtime);
    EXPECT_EQ(check(refused), DependencyStatus::UnavailableMissing);
    EXPECT_FALSE(refused.started());

    // A plain file stands where the data folder should be, so no database can be opened beneath
    // it.
    const auto notAFolder = dir.path() / "file";
    std::ofstream(notAFolder) << "x";
    runtime = std::make_shared<Runtime>(StandInConfig{}, notAFolder);
    LocalAnalytics noFile(*runtime);
    EXPECT_EQ(check(noFile), DependencyStatus::UnavailableOther);
    EXPECT_FALSE(noFile.logEvent("Play_1"));
}

TEST_F(LocalAnalyticsTest, TheStoreListsByNameAndClears) {
    LocalAnalytics analytics(*runtime);
    check(analytics);
    for (const char* n : {"a", "b", "a"}) analytics.logEvent(n);
    Database db;
    ASSERT_TRUE(db.open(databaseFile(dir.path()), ""));
    EventStore store(db);
    EXPECT_EQ(store.list("a").value().size(), 2u);
    // Clearing returns the number of rows removed: two named "a" and one named "b".
    EXPECT_EQ(store.clear().value(), 3);
    EXPECT_TRUE(store.list().value().empty());
}

}  // namespace
}  // namespace sdk::analytics
