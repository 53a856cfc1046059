#include <fmt/format.h>
#include <gtest/gtest.h>

#include "sdk/consent/LocalConsent.h"
#include "sdk/mediation/LocalMediation.h"
#include "sdk/overlay/OverlayPresenter.h"
#include "tests/sdk/SdkFixture.h"

namespace sdk::overlay {
namespace {

class OverlayPresenterTest : public test::SdkFixture {
protected:
    // The base set-up comes first because the rest needs its runtime. The presenter is installed
    // before an ad can be shown, and the raw pointer is taken before ownership moves to the
    // runtime.
    void SetUp() override {
        SdkFixture::SetUp();
        auto p = std::make_unique<OverlayPresenter>();
        presenter = p.get();
        runtime->setPresenter(std::move(p));
        mediation = std::make_unique<mediation::LocalMediation>(*runtime);
        mediation->setSdkKey(std::string(86, 'k'));
        mediation->initialize();
        pumpFor(1.0);
    }
    // Taps the middle of the close button's place whether or not the button is showing; refusing
    // an early tap is the presenter's job.
    void tapClose() {
        const Rect r = OverlayLayout::closeButton();
        presenter->tap(r.x + r.w / 2, r.y + r.h / 2);
    }
    // Owned by the runtime, so it must be taken anew when the runtime or its presenter is
    // replaced, as the consent test does.
    OverlayPresenter* presenter = nullptr;
    std::unique_ptr<mediation::LocalMediation> mediation;
};

TEST_F(OverlayPresenterTest, ARewardedAdPaysOnlyWhenWatchedToItsEndAndClosesOnlyAfterItsCountdown) {
    struct Case {
        const char* name;
        double closeAt;  // seconds after the ad appears
        bool closed;
        int rewards;
    };
    const double run = runtime->config().rewardedSeconds;
    const double button = runtime->config().closeButtonSeconds;
    const Case cases[] = {
        {"close tapped before the button shows", button * 0.5, false, 0},
        {"closed early", button + 0.2, true, 0},
        {"closed after the end", run + 0.2, true, 1},
    };
    // The cases share one presenter and one ad unit, so each must end with its ad closed or the
    // next could not show.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int rewards = 0, hidden = 0;
        auto r = mediation->rewarded.rewardReceived.connect([&](auto&, auto&, auto&) { ++rewards; });
        auto h = mediation->rewarded.hidden.connect([&](auto&, auto&) { ++hidden; });
        mediation->loadRewardedAd("r");
        pumpFor(1.5);
        mediation->showRewardedAd("r", "", "");
        pumpFor(0.3);
        ASSERT_NE(presenter->fullScreen(), nullptr);
        // The remaining time is rounded up: 0.3 s into the ad the text still names the full run.
        // The cast expects a run of whole seconds.
        EXPECT_EQ(presenter->fullScreen()->statusText(),
                  fmt::format("Reward in {} s", static_cast<int>(run)));
        // Up to 0.3 s of the ad has already passed, so the tap lands that much later than closeAt.
        // The first case therefore needs a close delay above 0.6 s to stay ahead of the button.
        pumpFor(c.closeAt);
        tapClose();
        tapClose();  // a second tap changes nothing
        pumpFor(0.1);
        EXPECT_EQ(presenter->fullScreen() == nullptr, c.closed);
        EXPECT_EQ(rewards, c.rewards);
        EXPECT_EQ(hidden, c.closed ? 1 : 0);
        // The refused taps must not have spoiled the ad: watched on to its end, it still pays
        // once. This also clears the screen for the next case.
        if (!c.closed) {
            pumpFor(run);  // the player waits, then closes
            tapClose();
            pumpFor(0.1);
            EXPECT_EQ(rewards, 1);
        }
    }
}

TEST_F(OverlayPresenterTest, AnInterstitialWaitsForThePlayerAndTapsOnItAreClicks) {
    int clicks = 0, hidden = 0;
    auto c = mediation->interstitial.clicked.connect([&](auto&, auto&) { ++clicks; });
    auto h = mediation->interstitial.hidden.connect([&](auto&, auto&) { ++hidden; });
    mediation->loadInterstitial("i");
    pumpFor(1.5);
    mediation->showInterstitial("i", "", "");
    pumpFor(0.3);
    ASSERT_NE(presenter->fullScreen(), nullptr);
    EXPECT_EQ(presenter->fullScreen()->statusText(), "Close in 2");
    // The middle of a 1920 x 1080 screen, during the countdown: it counts as a click and leaves
    // the ad up.
    presenter->tap(960, 540);
    pumpFor(30.0);  // it stays up for as long as nobody closes it
    EXPECT_NE(presenter->fullScreen(), nullptr);
    EXPECT_EQ(presenter->fullScreen()->statusText(), "");
    tapClose();
    pumpFor(0.1);
    // Still one, so the tap on the close button was not counted as a click on the ad as well.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(hidden, 1);
}

TEST_F(OverlayPresenterTest, TheConsentDialogTakesEveryTapAndAnswersWithTheChosenButton) {
    for (ConsentChoice choice : {ConsentChoice::Consent, ConsentChoice::DoNotConsent}) {
        // With this geography the form is required, so the call below opens it instead of
        // finishing straight away.
        StandInConfig cfg;
        cfg.geography = "eea";
        makeRuntime(cfg);
        // The new runtime has no OverlayPresenter yet, and the pointer from SetUp belonged to the
        // old one.
        auto p = std::make_unique<OverlayPresenter>();
        presenter = p.get();
        runtime->setPresenter(std::move(p));
        consent::LocalConsent consent(*runtime);
        consent.reset();
        bool done = false;
        // The update gets a second to answer before the form is asked for.
        consent.update({}, [](auto) {});
        pumpFor(1.0);
        // Sets `done` only when the form finishes without an error, which is checked after a
        // button has been tapped.
        consent.loadAndShowConsentFormIfRequired([&](auto error) { done = !error; });
        pumpFor(5.0);
        ASSERT_TRUE(presenter->consentOpen());
        EXPECT_TRUE(presenter->tap(5, 5));  // outside the buttons: nothing chosen
        EXPECT_TRUE(presenter->consentOpen());
        const Rect b = OverlayLayout::consentButton(choice);
        // One unit inside the corner is already on the button.
        presenter->tap(b.x + 1, b.y + 1);
        pumpFor(0.1);
        EXPECT_FALSE(presenter->consentOpen());
        EXPECT_TRUE(done);
        EXPECT_EQ(consent.choice(), choice);
        EXPECT_EQ(consent.canRequestAds(), choice == ConsentChoice::Consent);
    }
}

TEST(OverlayLayout, InlineAdsSitWhereTheyAreAskedForOnTheReferenceScreen) {
    // Flush with the bottom edge and centred: equal margins on both sides mean 2x + w equals the
    // full width, as in 2 * 596 + 728 = 1920. The rectangle below uses the same sum for its
    // height, 2 * 415 + 250 = 1080.
    const Rect banner = OverlayLayout::inlineRect(AdFormat::Banner, ScreenPosition::BottomCenter);
    EXPECT_FLOAT_EQ(banner.y + banner.h, OverlayLayout::kHeight);
    EXPECT_FLOAT_EQ(banner.x * 2 + banner.w, OverlayLayout::kWidth);
    const Rect mrec = OverlayLayout::inlineRect(AdFormat::MRec, ScreenPosition::CenterLeft);
    EXPECT_FLOAT_EQ(mrec.x, 0.0f);
    EXPECT_FLOAT_EQ(mrec.y * 2 + mrec.h, OverlayLayout::kHeight);
    const Rect yes = OverlayLayout::consentButton(ConsentChoice::Consent);
    const Rect no = OverlayLayout::consentButton(ConsentChoice::DoNotConsent);
    EXPECT_LT(no.x + no.w, yes.x);  // side by side, never overlapping
}

}  // namespace
}  // namespace sdk::overlay
