/*
 * Counts launches, loads an app-open ad once the ad network has started, and shows it on the
 * splash scene or when the app returns to the foreground. Start raises the stored launch number
 * and hooks two sources: the AoAInitCallback of UMP_Admob, which triggers the load, and the
 * app-state feed, which triggers a show. A loaded ad goes into _held and gets its event handlers
 * before any attempt to show it. Callbacks that arrive later hold an engine::Ref and do nothing
 * once the component is gone.
 */
#include "ads/AdsOpenAdsSplashScreen.h"

#include "ads/UMP_Admob.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/context/Constants.h"
#include "game/context/GameContext.h"
#include "sdk/host/SdkHost.h"
#include "services/GameAnalytic.h"

// Reads 0 without a settings store, so a Session above 0 then keeps the splash show closed.
int AdsOpenAdsSplashScreen::LaunchNumber() const {
    auto* s = world().settings();
    return s ? s->getInt("open_session_splash") : 0;
}

// Start calls this before its IsOff test, so launches count even while the ad is switched off.
// Code that reads the number before Start still sees the previous launch's value.
void AdsOpenAdsSplashScreen::NextSession() {
    if (auto* s = world().settings()) s->setInt("open_session_splash", s->getInt("open_session_splash") + 1);
}

bool AdsOpenAdsSplashScreen::IsCanOpen() const {
    return LaunchNumber() >= Session;
}
bool AdsOpenAdsSplashScreen::IsSessionFirst() const {
    return LaunchNumber() == 1;
}
bool AdsOpenAdsSplashScreen::IsSplashScreen() const {
    return world().activeSceneName() == Constants::SplashScene;
}

// With Session 2, launch 1 yields TimeNoAoa and launch 2 yields TimeSessionContinue.
// TimeSessionFirst can come out only when Session is 1 or less, since launch 1 has to pass
// IsCanOpen first.
float AdsOpenAdsSplashScreen::GetTimeAoa() const {
    if (!IsCanOpen()) return TimeNoAoa;
    return IsSessionFirst() ? TimeSessionFirst : TimeSessionContinue;
}

bool AdsOpenAdsSplashScreen::IsAdAvailable() const {
    return _held.available();
}

void AdsOpenAdsSplashScreen::Start() {
    NextSession();
    if (IsOff) return;
    UMP_Admob::Instance().AoAInitCallback.Add(this, [this] { RequestAndShowStartGame(); });
    // The platform may report from its own thread: the reaction waits for the main thread.
    _appState = HeldOpenAd::onAppState(
        [self = engine::Ref<AdsOpenAdsSplashScreen>(this)](sdk::adnetwork::AppState state) {
            if (AdsOpenAdsSplashScreen* me = self.get()) me->OnForeground(state);
        });
}

void AdsOpenAdsSplashScreen::OnDestroy() {
    _appState.reset();
    // Only a consent component that still exists is emptied: asking for the singleton here would
    // create a new one in the scene being torn down, and run the consent step again.
    if (UMP_Admob* ump = world().findObjectOfType<UMP_Admob>()) ump->AoAInitCallback.Clear();
}

// Start does not need this, as HeldOpenAd::onAppState does its own hand-over; it is an entry for
// callers that already hold a state.
void AdsOpenAdsSplashScreen::OnAppStateChanged(sdk::adnetwork::AppState state) {
    HeldOpenAd::post(
        [self = engine::Ref<AdsOpenAdsSplashScreen>(this)](sdk::adnetwork::AppState s) {
            if (AdsOpenAdsSplashScreen* me = self.get()) me->OnForeground(s);
        },
        state);
}

void AdsOpenAdsSplashScreen::OnForeground(sdk::adnetwork::AppState state) {
    if (state == sdk::adnetwork::AppState::Foreground) ShowAdIfAvailable();
}

void AdsOpenAdsSplashScreen::RequestAndShowStartGame() {
    sdk::SdkHost* host = sdk::SdkHost::find();
    if (!host) return;
    host->adNetwork().loadAppOpenAd(
        AdUnitId, {},
        [self = engine::Ref<AdsOpenAdsSplashScreen>(this)](auto ad,
                                                           std::optional<sdk::adnetwork::LoadAdError> error) {
            AdsOpenAdsSplashScreen* me = self.get();
            if (!me) return;
            // A failed load leaves _held as it was, and this handler does not ask again.
            if (!ad || error) {
                engine::log::info("Qxv (AdsOpenAdsSplashScreen) - (RequestAndShowStartGame) - Failed: {}",
                                  error ? error->toString() : "");
                return;
            }
            engine::log::info("Qxv (AdsOpenAdsSplashScreen) - (RequestAndShowStartGame) - Success: {}",
                              ad->responseInfo());
            // Hold first, then subscribe, then show: ShowAdIfAvailable reads the ad from _held,
            // and the opened handler must be connected before the ad appears or it would miss the
            // event that sets isShowingAd.
            me->_held.hold(ad);
            me->Subscribe(ad);
            // The load may finish after the splash is over. The ad then stays in _held for a later
            // foreground event, which goes to ShowAdIfAvailable without this launch-number test.
            if (me->IsCanOpen() && me->IsSplashScreen() && GameContext::IsSplashScreen) {
                engine::log::info(
                    "Qxv (AdsOpenAdsSplashScreen) - (RequestAndShowStartGame) - Show On Splash Screen");
                me->ShowAdIfAvailable();
            }
        });
}

void AdsOpenAdsSplashScreen::Subscribe(const std::shared_ptr<sdk::adnetwork::FullScreenAd>& ad) {
    const engine::Ref<AdsOpenAdsSplashScreen> self(this);
    // Wraps a handler so that it runs with a live component reference or not at all; the ad is
    // shared and may outlive this component.
    auto guard = [self](auto fn) {
        return [self, fn](auto&&... args) {
            if (AdsOpenAdsSplashScreen* me = self.get()) fn(*me, args...);
        };
    };
    _adEvents.push_back(ad->paid.connect(guard([](AdsOpenAdsSplashScreen&, const sdk::adnetwork::AdValue& v) {
        engine::log::info("App open ad paid {} {}.", v.valueMicros, v.currencyCode);
    })));
    _adEvents.push_back(ad->impressionRecorded.connect(
        guard([](AdsOpenAdsSplashScreen&) { engine::log::info("App open ad recorded an impression."); })));
    _adEvents.push_back(ad->clicked.connect(
        guard([](AdsOpenAdsSplashScreen&) { engine::log::info("App open ad was clicked."); })));
    _adEvents.push_back(ad->opened.connect(guard([](AdsOpenAdsSplashScreen& me) {
        engine::log::info("App open ad full screen content opened.");
        me.isShowingAd = true;
        GameAnalytic::OpenAds();
    })));
    _adEvents.push_back(ad->closed.connect(guard([](AdsOpenAdsSplashScreen& me) {
        engine::log::info("App open ad full screen content closed.");
        me._held.destroy();
        me.OpenAdsShowCallback.Invoke(OpenAdsStatus::Close);
    })));
    _adEvents.push_back(ad->failedToOpen.connect(guard([](AdsOpenAdsSplashScreen& me,
                                                          const sdk::adnetwork::AdError& e) {
        engine::log::error("App open ad failed to open full screen content with error : {}", e.toString());
        // The gate in showIfAvailable refuses while this flag is set, so a failed show has to
        // clear it.
        me.isShowingAd = false;
        me._held.destroy();
        me.OpenAdsShowCallback.Invoke(OpenAdsStatus::Failed);
    })));
}

void AdsOpenAdsSplashScreen::ShowAdIfAvailable() {
    _held.showIfAvailable(IsOff, isShowingAd, _isMediationShow);
}

void AdsOpenAdsSplashScreen::Register(engine::TypeRegistry& r) {
    r.add<AdsOpenAdsSplashScreen>()
        .field("IsOff", &AdsOpenAdsSplashScreen::IsOff)
        .field("AdUnitId", &AdsOpenAdsSplashScreen::AdUnitId)
        .field("Session", &AdsOpenAdsSplashScreen::Session)
        .field("TimeSessionFirst", &AdsOpenAdsSplashScreen::TimeSessionFirst)
        .field("TimeSessionContinue", &AdsOpenAdsSplashScreen::TimeSessionContinue)
        .field("TimeNoAoa", &AdsOpenAdsSplashScreen::TimeNoAoa);
}
