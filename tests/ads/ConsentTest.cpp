/*
 * Plays the consent step of UMP_Admob against scripted answers and checks what reaches the rest of
 * the game: the time scale, the statuses told to listeners, the start of the ad network and the
 * log. Each test builds a world from a config, resets the consent, adds the component and steps
 * frames. Scripted answers must be in place before the first frame, since the step then runs by
 * itself. The freeze it sets has to be lifted however it ends.
 */
#include <gtest/gtest.h>

#include "ads/UMP_Admob.h"
#include "tests/ads/AdsFixture.h"

namespace {

using sdk::Outcome;
using sdk::Request;

class ConsentTest : public test::AdsFixture {};

// A failed update or form still ends with the ad network started; only the declined form, scripted
// as Outcome::Early, keeps it off. A failed update never gets as far as the form, so ShowPopup is
// not told and time is never frozen.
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
        // 300 frames of 1/60 s cover 5 s. The scale is sampled after each frame because the freeze
        // is over by the end, so the final value alone could not tell a run that froze from one
        // that did not.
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

// Debug mode and a listed device id must come together: the listed id with debug off gives false,
// and so does an unlisted id with debug on. The geography keeps its default in all three cases, so
// it cannot account for the difference.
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
    // This has to hold first: without a freeze in place, finding 1 after the destroy would prove
    // nothing.
    ASSERT_EQ(world->time().timeScale, 0.0);
    world->destroy(&ump->gameObject());
    run(0.1);
    EXPECT_EQ(world->time().timeScale, 1.0);
    run(40.0);  // the late answer reaches nothing
    EXPECT_EQ(world->time().timeScale, 1.0);
    EXPECT_FALSE(host->localAdNetwork().isInitialized());
}

}  // namespace

namespace {

// The pause popup stands for any other holder of the time scale: it sets 0 and, on resume, 1.
TEST_F(ConsentTest, TheConsentStepLiftsOnlyItsOwnFreeze) {
    struct Case {
        const char* name;
        Outcome update;
        int pauseAt;   ///< the frame, 0: before the consent step starts, < 0: never
        int resumeAt;  ///< the frame, or < 0: never
        double scaleAfter;
    };
    // The form is asked for about 0.1 s after the start (frame 6) and answers 3 s later.
    const Case cases[] = {
        {"nobody else touches the time scale", Outcome::Ok, -1, -1, 1.0},
        {"a pause pressed while the form is up stays", Outcome::Ok, 60, -1, 0.0},
        {"a pause pressed and resumed while the form is up", Outcome::Ok, 60, 120, 1.0},
        {"a pause pressed before the update fails stays", Outcome::Fail, 0, -1, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sdk::StandInConfig cfg;
        cfg.geography = "eea";
        makeWorld(cfg);
        host->consent().reset();
        answers().script(Request::ConsentUpdate, sdk::Answer{c.update, 0.1});
        answers().script(Request::ConsentForm, sdk::Answer{Outcome::Ok, 3.0});
        // The loop below counts from 1, so a pause at 0 is applied here, and -1 matches no frame.
        if (c.pauseAt == 0) world->setTimeScale(0.0);
        add<UMP_Admob>("UMP_Admob");
        for (int frame = 1; frame <= 360; ++frame) {
            if (frame == c.pauseAt) world->setTimeScale(0.0);
            if (frame == c.resumeAt) world->setTimeScale(1.0);
            world->frame(1.0 / 60.0);
        }
        EXPECT_EQ(world->time().timeScale, c.scaleAfter);
        EXPECT_TRUE(host->localAdNetwork().isInitialized());
    }
}

// The scale is 0 while the form is up, so a timeout counted in scaled time would never run out. At
// 4 s the step is still waiting; at 6 s the 5 s limit has passed and listeners are told Failed, as
// for a form that answers with an error.
TEST_F(ConsentTest, AFormThatNeverAnswersTimesOutInRealTimeAsAFailedForm) {
    sdk::StandInConfig cfg;
    cfg.geography = "eea";
    makeWorld(cfg);
    host->consent().reset();
    answers().script(Request::ConsentForm, Outcome::Never);
    log.clear();
    UMP_Admob* ump = add<UMP_Admob>("UMP_Admob", [](UMP_Admob& u) { u.FormTimeout = 5.0; });
    std::vector<UMPStatus> told;
    ump->UmpCallback.Add(ump, [&](UMPStatus s) { told.push_back(s); });
    run(4.0);
    EXPECT_EQ(world->time().timeScale, 0.0);
    EXPECT_EQ(told, std::vector<UMPStatus>{UMPStatus::ShowPopup});
    run(2.0);
    EXPECT_EQ(world->time().timeScale, 1.0);
    EXPECT_EQ(told, (std::vector<UMPStatus>{UMPStatus::ShowPopup, UMPStatus::Failed}));
    EXPECT_TRUE(log.contains("Qxv ERROR 2: the consent form did not answer in 5 s"));
    run(1.0);
    EXPECT_TRUE(host->localAdNetwork().isInitialized());
}

}  // namespace
