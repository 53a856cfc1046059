#include <gtest/gtest.h>

#include "sdk/mediation/LocalMediation.h"
#include "tests/sdk/SdkFixture.h"

namespace sdk::mediation {
namespace {

// 86 characters, which the start cases below accept; 85 of them, or 85 followed by '!', leave the
// SDK unstarted.
const std::string kKey(86, 'K');

/// Records every event of the mediation SDK as one text line.
struct Recorder {
    // The handlers capture this, so a Recorder must stay where it was built for as long as they
    // are connected; the fixture therefore holds it by unique_ptr.
    explicit Recorder(Mediation& m) {
        // Builds a handler for one kind of event. The placement is added only when there is one:
        // "displayed r @menu" for a show with placement "menu", "displayed r" without.
        auto unit = [this](const char* what) {
            return [this, what](const std::string& id, const AdInfo& info) {
                lines.push_back(std::string(what) + " " + id +
                                (info.placement.empty() ? "" : " @" + info.placement));
            };
        };
        // Same idea for load failures, with the error code last, as in "loadFailed i 204".
        auto fail = [this](const char* what) {
            return [this, what](const std::string& id, const ErrorInfo& e) {
                lines.push_back(std::string(what) + " " + id + " " + std::to_string(e.code));
            };
        };
        c.push_back(
            m.initialized.connect([this](const SdkConfiguration&) { lines.push_back("initialized"); }));
        // The cast gives both list elements one pointer type, without which the type of the braced
        // list could not be deduced.
        for (FullScreenEvents* e : {static_cast<FullScreenEvents*>(&m.rewarded), &m.interstitial}) {
            c.push_back(e->loaded.connect(unit("loaded")));
            c.push_back(e->loadFailed.connect(fail("loadFailed")));
            c.push_back(e->displayed.connect(unit("displayed")));
            c.push_back(e->hidden.connect(unit("hidden")));
            // The text line leaves out the placement even when there is one; the whole record goes
            // to `revenue` for tests that look at its fields.
            c.push_back(e->revenuePaid.connect([this](const std::string& id, const AdInfo& info) {
                lines.push_back("revenue " + id);
                revenue.push_back(info);
            }));
            c.push_back(
                e->displayFailed.connect([this](const std::string& id, const ErrorInfo& err, const AdInfo&) {
                    lines.push_back("displayFailed " + id + " " + std::to_string(err.code));
                }));
        }
        c.push_back(
            m.rewarded.rewardReceived.connect([this](const std::string& id, const Reward&, const AdInfo&) {
                lines.push_back("reward " + id);
            }));
        // The "inline" prefix keeps these lines apart from full-screen ones, which would otherwise
        // read the same.
        for (InlineEvents* e : {&m.banner, &m.mrec}) {
            c.push_back(e->loaded.connect(unit("inlineLoaded")));
            c.push_back(e->revenuePaid.connect(unit("inlineRevenue")));
            c.push_back(e->loadFailed.connect(fail("inlineLoadFailed")));
        }
    }
    std::vector<std::string> lines;
    std::vector<AdInfo> revenue;
    // Declared last and so destroyed first, before the vectors that the handlers write to.
    std::vector<Connection> c;
};

class LocalMediationTest : public test::SdkFixture {
protected:
    // Brings up a started SDK with an empty record. The recorder is attached before initialize()
    // so that it hears that event too, and the lines are cleared so tests list only their own. A
    // failed ASSERT here leaves this helper, not the calling test.
    void start() {
        mediation = std::make_unique<LocalMediation>(*runtime);
        recorder = std::make_unique<Recorder>(*mediation);
        mediation->setSdkKey(kKey);
        mediation->initialize();
        pumpFor(1.0);
        ASSERT_TRUE(mediation->isInitialized());
        recorder->lines.clear();
    }
    std::unique_ptr<LocalMediation> mediation;
    // Declared after `mediation`, so its connections go before the object whose events they listen
    // to.
    std::unique_ptr<Recorder> recorder;
};

TEST_F(LocalMediationTest, StartsOnlyWithAWellFormedKeyAndOnlyWhenTheAnswerSaysSo) {
    struct Case {
        std::string key;
        Outcome start;
        bool started;
    };
    // The third key has the right length and still fails, so the characters count as well as the
    // length.
    const Case cases[] = {
        {kKey, Outcome::Ok, true},
        {std::string(85, 'K'), Outcome::Ok, false},
        {std::string(85, 'K') + "!", Outcome::Ok, false},
        {kKey, Outcome::Never, false},
        {kKey, Outcome::Fail, false},
    };
    for (const auto& c : cases) {
        makeRuntime({});
        runtime->answers().script(Request::MediationStart, c.start);
        LocalMediation m(*runtime);
        int initialized = 0;
        auto conn = m.initialized.connect([&](const SdkConfiguration&) { ++initialized; });
        m.setSdkKey(c.key);
        m.initialize();
        m.initialize();  // a second request changes nothing
        // Long enough that a start which has not happened by now is taken as one that never will.
        pumpFor(10.0);
        EXPECT_EQ(m.isInitialized(), c.started) << c.key.size();
        EXPECT_EQ(initialized, c.started ? 1 : 0);
    }
}

TEST_F(LocalMediationTest, LoadAnswersAfterItsLatencyAndIgnoresRequestsWhileLoadingOrReady) {
    start();
    // The 2.0 s answer is bracketed by the checks: not ready after 1.9 s, ready after 2.1 s. The
    // second request falls in the loading phase, the third in the ready one, and neither may raise
    // the count of started loads.
    runtime->answers().script(Request::RewardedLoad, Answer{Outcome::Ok, 2.0});
    mediation->loadRewardedAd("r");
    mediation->loadRewardedAd("r");
    pumpFor(1.9);
    EXPECT_FALSE(mediation->isRewardedAdReady("r"));
    pumpFor(0.2);
    EXPECT_TRUE(mediation->isRewardedAdReady("r"));
    mediation->loadRewardedAd("r");
    pumpFor(2.0);
    EXPECT_EQ(mediation->loadsStarted("r"), 1);
    EXPECT_EQ(recorder->lines, (std::vector<std::string>{"loaded r"}));
}

TEST_F(LocalMediationTest, LoadFailuresCarryTheirErrorAndLeaveTheUnitLoadable) {
    start();
    // Scripted answers are used in the order given: the first load gets NoFill (204), the second
    // Fail (-1009). That the second fails with its own code shows that a failed unit accepts a new
    // load.
    runtime->answers().script(Request::InterstitialLoad, Outcome::NoFill);
    runtime->answers().script(Request::InterstitialLoad, Outcome::Fail);
    mediation->loadInterstitial("i");
    pumpFor(1.5);
    mediation->loadInterstitial("i");
    pumpFor(1.5);
    EXPECT_EQ(recorder->lines, (std::vector<std::string>{"loadFailed i 204", "loadFailed i -1009"}));
    EXPECT_FALSE(mediation->isInterstitialReady("i"));
}

TEST_F(LocalMediationTest, ShowOutcomes) {
    struct Case {
        const char* name;
        Outcome show;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"watched", Outcome::Ok, {"displayed r @menu", "revenue r", "reward r", "hidden r @menu"}},
        {"closed early", Outcome::Early, {"displayed r @menu", "revenue r", "hidden r @menu"}},
        {"display fails", Outcome::Fail, {"displayFailed r -5001"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeRuntime({});
        start();
        mediation->loadRewardedAd("r");
        pumpFor(1.5);
        // Drops "loaded r", so the lines hold just what the show brings.
        recorder->lines.clear();
        runtime->answers().script(Request::RewardedShow, c.show);
        mediation->showRewardedAd("r", "menu", "");
        // Waits past the full run of the ad, since the "watched" case gets its reward and hidden
        // events only at the end.
        pumpFor(runtime->config().rewardedSeconds + 1.0);
        EXPECT_EQ(recorder->lines, c.events);
        // A show uses up the ad whatever comes of it, a failed display included; the unit must be
        // loaded again.
        EXPECT_FALSE(mediation->isRewardedAdReady("r"));
        EXPECT_EQ(mediation->unitState("r"), LocalMediation::UnitState::Idle);
    }
}

TEST_F(LocalMediationTest, ShowingWhatIsNotReadyOrWhileAnotherAdIsUpFailsToDisplay) {
    start();
    // Its events go with the clear below; the call only has to leave the later loads and shows
    // working.
    mediation->showInterstitial("never-loaded", "", "");
    mediation->loadRewardedAd("r");
    mediation->loadInterstitial("i");
    pumpFor(1.5);
    recorder->lines.clear();
    mediation->showRewardedAd("r", "", "");
    // Refused at once: its line comes before "displayed r", so the rewarded ad counts as up from
    // the moment of its show call, not from its displayed event.
    mediation->showInterstitial("i", "", "");
    pumpFor(0.5);
    EXPECT_EQ(recorder->lines, (std::vector<std::string>{"displayFailed i -23", "displayed r", "revenue r"}));
    EXPECT_TRUE(mediation->isInterstitialReady("i"));  // still there for later
}

TEST_F(LocalMediationTest, ImpressionRecordsCarryUnitFormatNetworkPlacementAndRevenue) {
    start();
    mediation->loadInterstitial("inter-1");
    pumpFor(1.5);
    mediation->showInterstitial("inter-1", "AppOpenAds", "");
    pumpFor(5.0);
    // An ASSERT, because the next line indexes the first record.
    ASSERT_EQ(recorder->revenue.size(), 1u);
    const AdInfo& info = recorder->revenue[0];
    EXPECT_EQ(info.adUnitId, "inter-1");
    EXPECT_EQ(info.format, "INTER");
    EXPECT_EQ(info.placement, "AppOpenAds");
    EXPECT_FALSE(info.network.empty());
    EXPECT_GT(info.revenue, 0.0);
}

TEST_F(LocalMediationTest, BannerShowsOnceLoadedPaysOncePerLoadAndHides) {
    start();
    runtime->answers().script(Request::BannerLoad, Answer{Outcome::Ok, 1.0});
    mediation->showBanner("b");  // not created: ignored
    mediation->createBanner("b", ScreenPosition::BottomCenter);
    mediation->setBannerBackgroundColor("b", {0, 0, 0, 0});
    // Asked for before the load has answered. The wish is remembered: nothing is on screen yet,
    // and the banner appears after 1.2 s without another call.
    mediation->showBanner("b");
    EXPECT_TRUE(headless().inlineShown().empty());
    pumpFor(1.2);
    ASSERT_EQ(headless().inlineShown().count("b"), 1u);
    EXPECT_EQ(headless().inlineShown().at("b").position, ScreenPosition::BottomCenter);
    // Hiding and showing the same loaded banner must not add a second "inlineRevenue b".
    mediation->hideBanner("b");
    mediation->showBanner("b");
    pumpFor(0.1);
    EXPECT_EQ(recorder->lines, (std::vector<std::string>{"inlineLoaded b", "inlineRevenue b"}));
    mediation->hideBanner("b");
    EXPECT_TRUE(headless().inlineShown().empty());
    EXPECT_FALSE(mediation->inlineVisible("b"));
}

TEST_F(LocalMediationTest, EventsDueAfterTheSdkIsGoneAreDropped) {
    start();
    // Start-up may leave work of its own in the scheduler, so the load is measured against this
    // count and not against zero.
    const size_t before = runtime->scheduler().pending();
    mediation->loadRewardedAd("r");
    ASSERT_GT(runtime->scheduler().pending(), before);  // the load's answer is on its way
    // The recorder goes first, as its connections belong to the mediation object's events.
    recorder.reset();
    mediation.reset();
    pumpFor(2.0);  // the pending load answers into nothing
    EXPECT_LE(runtime->scheduler().pending(), before);
    EXPECT_TRUE(headless().inlineShown().empty());
}

}  // namespace
}  // namespace sdk::mediation
