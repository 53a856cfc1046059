#include <gtest/gtest.h>

#include "ads/UMP_Admob.h"
#include "tests/ads/AdsFixture.h"

namespace {

using sdk::Outcome;
using sdk::Request;

class ConsentTest : public test::AdsFixture {};

TEST_F(ConsentTest, EveryOutcomeOfTheConsentStepEndsWithTheGameRunning) {
    struct Case {
        const char* name;
        std::string geography;
        Outcome update, form;
        std::vector<UMPStatus> told;
        bool adNetworkStarted;
        bool everFrozen;
        std::vector<const char*> lines;
    };
    const Case cases[] = {
        {"no form required",
         "other",
         Outcome::Ok,
         Outcome::Ok,
         {UMPStatus::ShowPopup, UMPStatus::CanRequestAds},
         true,
         true,
         {"Qxv SHOW UMP", "Qxv REQUEST ADS", "Qxv Admob Init Success"}},
        {"form: consents",
         "eea",
         Outcome::Ok,
         Outcome::Ok,
         {UMPStatus::ShowPopup, UMPStatus::CanRequestAds},
         true,
         true,
         {"Qxv SHOW UMP", "Qxv REQUEST ADS"}},
        {"form: declines",
         "eea",
         Outcome::Ok,
         Outcome::Early,
         {UMPStatus::ShowPopup},
         false,
         true,
         {"Qxv SHOW UMP"}},
        {"form fails",
         "eea",
         Outcome::Ok,
         Outcome::Fail,
         {UMPStatus::ShowPopup, UMPStatus::Failed},
         true,
         true,
         {"Qxv ERROR 2: "}},
        {"update fails",
         "eea",
         Outcome::Fail,
         Outcome::Ok,
         {UMPStatus::Failed},
         true,
         false,
         {"Qxv ERROR 1: "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sdk::StandInConfig cfg;
        cfg.geography = c.geography;
        makeWorld(cfg);
        host->consent().reset();
        answers().script(Request::ConsentUpdate, c.update);
        answers().script(Request::ConsentForm, c.form);
        log.clear();
        UMP_Admob* ump = add<UMP_Admob>("UMP_Admob");
        std::vector<UMPStatus> told;
        std::vector<std::string> announced;
        ump->UmpCallback.Add(ump, [&](UMPStatus s) { told.push_back(s); });
        ump->AoAInitCallback.Add(ump, [&] { announced.push_back("AoA"); });
        ump->AdmobInitCallback.Add(ump, [&] { announced.push_back("Admob"); });
        bool frozen = false;
        for (int i = 0; i < 300; ++i) {
            world->frame(1.0 / 60.0);
            frozen = frozen || world->time().timeScale == 0.0;
        }
        EXPECT_EQ(world->time().timeScale, 1.0);
        EXPECT_EQ(frozen, c.everFrozen);
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(host->localAdNetwork().isInitialized(), c.adNetworkStarted);
        const std::vector<std::string> both = {"AoA", "Admob"};
        EXPECT_EQ(announced, c.adNetworkStarted ? both : std::vector<std::string>());
        EXPECT_TRUE(log.contains("Qxv - START UMP (Debug) False"));
        for (const char* line : c.lines) EXPECT_TRUE(log.contains(line)) << line;
    }
}

TEST_F(ConsentTest, DebugModeAsksForTheAreaOnTheTestDevicesOnly) {
    struct Case {
        bool isDebug;
        std::string deviceId;
        bool formRequired;
    };
    const std::string testDevice = UMP_Admob::TestDeviceIds().at(0);
    for (const Case& c :
         {Case{false, testDevice, false}, Case{true, testDevice, true}, Case{true, "ANOTHER", false}}) {
        SCOPED_TRACE(std::string(c.isDebug ? "debug on " : "debug off ") + c.deviceId);
        sdk::StandInConfig cfg;
        cfg.deviceId = c.deviceId;
        makeWorld(cfg);
        host->consent().reset();
        add<UMP_Admob>("UMP_Admob", [&](UMP_Admob& u) { u.IsDebug = c.isDebug; });
        run(1.0);
        EXPECT_EQ(host->localConsent().inEea(), c.formRequired);
    }
}

TEST_F(ConsentTest, AComponentGoneWhileTheFormIsUpLeavesTheGameRunning) {
    sdk::StandInConfig cfg;
    cfg.geography = "eea";
    makeWorld(cfg);
    host->consent().reset();
    answers().script(Request::ConsentForm, sdk::Answer{Outcome::Ok, 30.0});
    UMP_Admob* ump = add<UMP_Admob>("UMP_Admob");
    run(1.0);
    ASSERT_EQ(world->time().timeScale, 0.0);
    world->destroy(&ump->gameObject());
    run(0.1);
    EXPECT_EQ(world->time().timeScale, 1.0);
    run(40.0);  // the late answer reaches nothing
    EXPECT_EQ(world->time().timeScale, 1.0);
    EXPECT_FALSE(host->localAdNetwork().isInitialized());
}

}  // namespace
