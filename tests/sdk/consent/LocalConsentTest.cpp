/*
 * Checks how geography, debug settings and the answer to the form decide the consent status and
 * whether ads may be requested. An update has to succeed before the form can be shown, and both
 * finish through a completion that `run` waits for. The choice is kept in the data folder, so it
 * carries over to a new runtime on that folder.
 */
#include <gtest/gtest.h>

#include "sdk/consent/LocalConsent.h"
#include "tests/sdk/SdkFixture.h"

namespace sdk::consent {
namespace {

class LocalConsentTest : public test::SdkFixture {
protected:
    // Passes a completion to `call`, pumps three seconds and returns the error, if any. The
    // separate flag is needed because an empty result means success and would otherwise look the
    // same as a completion that never came.
    std::optional<FormError> run(std::function<void(Completion)> call) {
        std::optional<FormError> result;
        bool done = false;
        call([&](std::optional<FormError> e) {
            done = true;
            result = e;
        });
        pumpFor(3.0);
        EXPECT_TRUE(done);
        return result;
    }
};

TEST_F(LocalConsentTest, GeographyAndTestDevicesDecideWhetherAFormIsRequired) {
    struct Case {
        const char* name;
        std::string geography;
        std::string deviceId;
        std::optional<DebugSettings> debug;
        ConsentStatus status;
    };
    // Debug settings count only when the device is on their list. DEV2 is not, so its case falls
    // back to the configured "other" and needs no form, while DEV1 is treated as inside the area.
    const DebugSettings eeaOnTest{DebugGeography::EEA, {"DEV1"}};
    const Case cases[] = {
        {"outside the area", "other", "DEV1", std::nullopt, ConsentStatus::NotRequired},
        {"inside the area", "eea", "DEV1", std::nullopt, ConsentStatus::Required},
        {"debug area on a test device", "other", "DEV1", eeaOnTest, ConsentStatus::Required},
        {"debug area on another device", "other", "DEV2", eeaOnTest, ConsentStatus::NotRequired},
        {"debug outside on a test device", "eea", "DEV1", DebugSettings{DebugGeography::NotEEA, {"DEV1"}},
         ConsentStatus::NotRequired},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandInConfig cfg;
        cfg.geography = c.geography;
        cfg.deviceId = c.deviceId;
        makeRuntime(cfg);
        LocalConsent consent(*runtime);
        RequestParameters params;
        params.debugSettings = c.debug;
        EXPECT_FALSE(run([&](Completion done) { consent.update(params, done); }));
        EXPECT_EQ(consent.consentStatus(), c.status);
        EXPECT_EQ(consent.canRequestAds(), c.status == ConsentStatus::NotRequired);
    }
}

TEST_F(LocalConsentTest, TheChoiceDecidesWhetherAdsMayBeRequestedAndIsRememberedAcrossRuns) {
    struct Case {
        Outcome form;
        bool error;
        bool canRequestAds;
    };
    // Ok and Early both end as Obtained, but only Ok allows ads, so the status alone does not tell
    // whether they may be requested. Fail reports an error and leaves the status at Required.
    for (const Case c : {Case{Outcome::Ok, false, true}, Case{Outcome::Early, false, false},
                         Case{Outcome::Fail, true, false}}) {
        SCOPED_TRACE(std::string(outcomeName(c.form)));
        StandInConfig cfg;
        cfg.geography = "eea";
        makeRuntime(cfg);
        {
            LocalConsent consent(*runtime);
            // The cases share one folder, so the choice stored by the previous case has to be
            // cleared first.
            consent.reset();
            runtime->answers().script(Request::ConsentForm, c.form);
            EXPECT_FALSE(run([&](Completion done) { consent.update({}, done); }));
            EXPECT_EQ(
                run([&](Completion done) { consent.loadAndShowConsentFormIfRequired(done); }).has_value(),
                c.error);
            EXPECT_EQ(consent.canRequestAds(), c.canRequestAds);
        }
        makeRuntime(cfg);  // the next launch
        LocalConsent again(*runtime);
        EXPECT_FALSE(run([&](Completion done) { again.update({}, done); }));
        EXPECT_EQ(again.consentStatus(), c.error ? ConsentStatus::Required : ConsentStatus::Obtained);
        EXPECT_EQ(again.canRequestAds(), c.canRequestAds);
    }
}

TEST_F(LocalConsentTest, UpdateErrorsAndAFormBeforeAnyUpdateReportErrors) {
    LocalConsent consent(*runtime);
    EXPECT_TRUE(run([&](Completion done) { consent.loadAndShowConsentFormIfRequired(done); }));
    runtime->answers().script(Request::ConsentUpdate, Outcome::Fail);
    EXPECT_TRUE(run([&](Completion done) { consent.update({}, done); }));
    // A failed update leaves the status Unknown instead of settling on whether a form is needed.
    EXPECT_EQ(consent.consentStatus(), ConsentStatus::Unknown);
}

}  // namespace
}  // namespace sdk::consent
