/*
 * Covers three services that share one runtime: attribution, messaging and sign-in. Attribution
 * reports success or refusal in its return value, while messaging and sign-in answer through
 * callbacks that need pumping. What must outlive a launch is kept in the data folder, so a test
 * plays the next launch by building a new runtime on the same folder.
 */
#include <gtest/gtest.h>

#include "sdk/attribution/LocalAttribution.h"
#include "sdk/gameservices/LocalGameServices.h"
#include "sdk/messaging/LocalMessaging.h"
#include "tests/sdk/SdkFixture.h"

namespace sdk {
namespace {

using test::SdkFixture;

TEST_F(SdkFixture, AttributionRefusesEventsUntilStartedWithAKeyAndRevenueUntilTheAddOnStarts) {
    attribution::LocalAttribution a(*runtime);
    EXPECT_FALSE(a.sendEvent("af_inters_api_called", {{"af_currency", "USD"}}));
    EXPECT_FALSE(a.logAdRevenue({"net", attribution::MediationNetwork::LocalMediation, "USD", 0.01}, {}));
    // Starting with an empty key leaves the service stopped, and a later `init` with a key
    // followed by another `start` still works.
    a.init("", "", {});
    a.start();
    EXPECT_FALSE(a.started());
    a.init("dev-key", "", {});
    a.start();
    a.startAdRevenue({});
    EXPECT_TRUE(a.sendEvent("af_inters_api_called", {{"af_currency", "USD"}}));
    EXPECT_TRUE(a.logAdRevenue({"net", attribution::MediationNetwork::LocalMediation, "USD", 0.01},
                               {{"placement", "menu"}}));
    runtime->answers().script(Request::AttributionEvent, Outcome::Fail);
    EXPECT_FALSE(a.sendEvent("af_rewarded_ad_eligible", {}));
    // Only accepted events are listed: the event and the revenue record count, while the scripted
    // failure and the refusals before the start do not.
    ASSERT_EQ(a.sent().size(), 2u);
    EXPECT_EQ(a.sent()[1].kind, "ad_revenue");
    EXPECT_EQ(a.sent()[1].values.back(), (std::pair<std::string, std::string>{"placement", "menu"}));
}

TEST_F(SdkFixture, AttributionThatCannotStoreAnEventSaysSo) {
    struct Case {
        const char* name;
        std::vector<const char*> sql;  ///< run on the SDKs' file before the first event
    };
    // The trigger aborts each insert into a table that already exists. The view takes the table's
    // name, and SQLite does not insert into a view that has no INSTEAD OF trigger.
    const Case cases[] = {
        {"the insert is refused",
         {"CREATE TABLE attribution_events (id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, "
          "kind TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL)",
          "CREATE TRIGGER refuse BEFORE INSERT ON attribution_events BEGIN SELECT RAISE(ABORT, 'full'); "
          "END"}},
        {"a view stands where the table belongs", {"CREATE VIEW attribution_events AS SELECT 1 AS id"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own folder, because a table and a view of the same name cannot exist
        // in one SQLite schema.
        test::TempDir data;
        runtime = std::make_shared<Runtime>(StandInConfig{}, data.path(), [this] { return now; });
        ASSERT_TRUE(runtime->database());
        for (const char* sql : c.sql) ASSERT_TRUE(runtime->database().value()->execute(sql)) << sql;
        attribution::LocalAttribution a(*runtime);
        a.init("dev-key", "", {});
        a.start();
        a.startAdRevenue({});
        const engine::Status event = a.sendEvent("af_inters_displayed", {{"af_currency", "USD"}});
        EXPECT_FALSE(event);
        // The message must name the event that was lost, and an event that could not be stored
        // must not appear in `sent` either.
        EXPECT_NE(event.error().find("'af_inters_displayed' not stored"), std::string::npos) << event.error();
        EXPECT_FALSE(a.logAdRevenue({"net", attribution::MediationNetwork::LocalMediation, "USD", 0.01}, {}));
        EXPECT_TRUE(a.sent().empty());
    }
}

TEST_F(SdkFixture, MessagingTokenIsMadeOnceAndKeptForTheInstall) {
    std::string first;
    {
        // The scope ends the service and its subscription before `makeRuntime` replaces the
        // runtime they were built on.
        messaging::LocalMessaging m(*runtime);
        auto c = m.subscribeTokenReceived([&](const messaging::TokenReceivedEvent& e) { first = e.token; });
        pumpFor(1.0);
    }
    // Without this check, two launches that both delivered no token would compare equal below.
    ASSERT_EQ(first.size(), 32u);
    makeRuntime({});
    messaging::LocalMessaging again(*runtime);
    std::string second;
    std::vector<std::string> messages;
    auto t = again.subscribeTokenReceived([&](const messaging::TokenReceivedEvent& e) { second = e.token; });
    auto m = again.subscribeMessageReceived(
        [&](const messaging::MessageReceivedEvent& e) { messages.push_back(e.from); });
    pumpFor(1.0);
    again.deliver({"server", "1", {}});
    pumpFor(0.1);
    EXPECT_EQ(second, first);
    EXPECT_EQ(messages, std::vector<std::string>{"server"});
}

TEST_F(SdkFixture, SignInAnswersLocally) {
    gameservices::LocalGameServices services(*runtime);
    // The scripted failure serves one request, so the second attempt gets the default answer; an
    // earlier failure does not block a later sign-in.
    runtime->answers().script(Request::SignIn, Outcome::Fail);
    std::vector<bool> results;
    services.authenticate([&](bool ok, const std::string&) { results.push_back(ok); });
    pumpFor(1.0);
    services.authenticate([&](bool ok, const std::string&) { results.push_back(ok); });
    pumpFor(1.0);
    EXPECT_EQ(results, (std::vector<bool>{false, true}));
    EXPECT_TRUE(services.isAuthenticated());
}

}  // namespace
}  // namespace sdk
