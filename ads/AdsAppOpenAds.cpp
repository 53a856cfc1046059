/*
 * Shows an app-open ad when the app returns to the foreground. Control runs from the SDK's
 * app-state event to OnForeground, through a 1.5 second wait, to ShowAdIfAvailable and the held
 * ad, whose own events request the next one. _isCapping stops the foreground reaction at its
 * start, while IsOff, isShowingAd and _isMediationShow are handed to HeldOpenAd at the end of the
 * wait. The first load is made from AdmobInitCallback, and _isMediationShow follows the
 * AdsShowCallback of AdsManager.
 */
#include "ads/AdsAppOpenAds.h"

#include "ads/AdsManager.h"
#include "ads/UMP_Admob.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "sdk/host/SdkHost.h"
#include "services/GameAnalytic.h"

namespace {

// Runs step once after the wait; stopping the routine earlier means step is not called. step is
// taken by value so that it lives in the coroutine frame across the suspension.
engine::Routine after(double seconds, std::function<void()> step) {
    co_await engine::WaitForSeconds(seconds);
    step();
}

}  // namespace

void AdsAppOpenAds::NextSession() {
    // Adds one to the stored count; without a settings store the session is not counted.
    if (auto* s = world().settings()) s->setInt("open_session", s->getInt("open_session") + 1);
}

bool AdsAppOpenAds::IsCanOpen() const {
    auto* s = world().settings();
    // The comparison is strict: a stored count of 1 gives false and 2 gives true. Without a
    // settings store the answer is false.
    return s && s->getInt("open_session") > 1;
}

bool AdsAppOpenAds::IsAdAvailable() const {
    return _held.available();
}

void AdsAppOpenAds::Start() {
    // Counted before the IsOff test, so sessions with these ads switched off count too.
    NextSession();
    if (IsOff) return;
    const engine::Ref<AdsAppOpenAds> self(this);
    UMP_Admob::Instance().AdmobInitCallback.Add(this, [this] { LoadOpenAds(); });
    AdsManager::Instance().AdsShowCallback.Add(this, [this, self](bool shown) {
        if (shown) {
            _isMediationShow = true;
            return;
        }
        // A hidden ad releases the flag after 1.7 seconds, longer than the 1.5 second wait in
        // OnForeground: when both timers start together, the show attempt still finds the flag
        // set. Stopping the earlier routine restarts the wait if another hidden event arrives.
        stopRoutine(_releaseRoutine);
        _releaseRoutine = startRoutine(after(1.7, [self] {
            if (AdsAppOpenAds* me = self.get()) me->_isMediationShow = false;
        }));
    });
    // The platform may report from its own thread: the reaction waits for the main thread.
    _appState = HeldOpenAd::onAppState([self](sdk::adnetwork::AppState state) {
        if (AdsAppOpenAds* me = self.get()) me->OnForeground(state);
    });
}

void AdsAppOpenAds::OnDestroy() {
    _appState.reset();
}

void AdsAppOpenAds::OnAppStateChanged(sdk::adnetwork::AppState state) {
    // The Ref is resolved inside the posted step and not here, because the component may be
    // destroyed before the step runs.
    HeldOpenAd::post(
        [self = engine::Ref<AdsAppOpenAds>(this)](sdk::adnetwork::AppState s) {
            if (AdsAppOpenAds* me = self.get()) me->OnForeground(s);
        },
        state);
}

void AdsAppOpenAds::OnForeground(sdk::adnetwork::AppState state) {
    if (state != sdk::adnetwork::AppState::Foreground || _isCapping) return;
    // A second return to the foreground within 1.5 seconds restarts the wait, so the two returns
    // lead to one show attempt.
    stopRoutine(_foregroundRoutine);
    _foregroundRoutine = startRoutine(after(1.5, [self = engine::Ref<AdsAppOpenAds>(this)] {
        if (AdsAppOpenAds* me = self.get()) me->ShowAdIfAvailable();
    }));
}

void AdsAppOpenAds::LoadOpenAds() {
    isShowingAd = false;
    sdk::SdkHost* host = sdk::SdkHost::find();
    if (!host) return;
    host->adNetwork().loadAppOpenAd(
        AdUnitId, {},
        [self = engine::Ref<AdsAppOpenAds>(this)](auto ad, std::optional<sdk::adnetwork::LoadAdError> error) {
            AdsAppOpenAds* me = self.get();
            if (!me) return;
            // Either sign is enough to reject the result. The error is optional, so a null ad
            // without one is logged with empty text.
            if (!ad || error) {
                engine::log::info("Qx (AdsAppOpenAds) - (LoadOpenAds) - Failed: {}",
                                  error ? error->toString() : "");
                return;
            }
            engine::log::info("Qx (AdsAppOpenAds) - (LoadOpenAds) - Success: {}", ad->responseInfo());
            me->_held.hold(ad);
            me->Subscribe(ad);
        });
}

void AdsAppOpenAds::Subscribe(const std::shared_ptr<sdk::adnetwork::FullScreenAd>& ad) {
    // Entries whose ad no longer exists are dropped whenever a new ad arrives, so the list does
    // not grow with every ad of the run. The weak pointer does not keep an ad alive by itself.
    std::erase_if(_adEvents, [](const auto& entry) { return entry.first.expired(); });
    const engine::Ref<AdsAppOpenAds> self(this);
    auto guard = [self](auto fn) {
        return [self, fn](auto&&... args) {
            if (AdsAppOpenAds* me = self.get()) fn(*me, args...);
        };
    };
    std::vector<sdk::Connection> c;
    c.push_back(ad->paid.connect(guard([](AdsAppOpenAds&, const sdk::adnetwork::AdValue& v) {
        engine::log::info("App open ad paid {} {}.", v.valueMicros, v.currencyCode);
    })));
    c.push_back(ad->impressionRecorded.connect(
        guard([](AdsAppOpenAds&) { engine::log::info("App open ad recorded an impression."); })));
    c.push_back(ad->clicked.connect(guard([](AdsAppOpenAds& me) {
        engine::log::info("App open ad was clicked.");
        me.LoadOpenAds();
    })));
    c.push_back(ad->opened.connect(guard([](AdsAppOpenAds& me) {
        engine::log::info("App open ad full screen content opened.");
        me.isShowingAd = true;
        me.OpenAdsShowCallback.Invoke(OpenAdsStatus::Show);
        // The pause is counted from the opening, not the closing: with CappingTime 30 the flag
        // clears 30 seconds after the ad opened, and OnForeground ignores returns until then. The
        // test keeps a second opening during the pause from starting another timer.
        if (!me._isCapping) {
            me._isCapping = true;
            me.startRoutine(after(me.CappingTime, [self = engine::Ref<AdsAppOpenAds>(&me)] {
                if (AdsAppOpenAds* m = self.get()) m->_isCapping = false;
            }));
        }
        GameAnalytic::OpenAds();
        me.LoadOpenAds();
    })));
    c.push_back(ad->closed.connect(guard([](AdsAppOpenAds& me) {
        engine::log::info("App open ad full screen content closed.");
        me._held.destroy();
        me.LoadOpenAds();
        me.OpenAdsShowCallback.Invoke(OpenAdsStatus::Close);
    })));
    c.push_back(ad->failedToOpen.connect(guard([](AdsAppOpenAds& me, const sdk::adnetwork::AdError& e) {
        engine::log::error("App open ad failed to open full screen content with error : {}", e.toString());
        me.isShowingAd = false;
        me._held.destroy();
        me.LoadOpenAds();
        me.OpenAdsShowCallback.Invoke(OpenAdsStatus::Failed);
    })));
    _adEvents.emplace_back(ad, std::move(c));
}

void AdsAppOpenAds::ShowAdIfAvailable() {
    // The flags are read now, after the wait, so a mediation ad that came up in the meantime is
    // taken into account.
    _held.showIfAvailable(IsOff, isShowingAd, _isMediationShow);
}

void AdsAppOpenAds::Register(engine::TypeRegistry& r) {
    r.add<AdsAppOpenAds>()
        .field("IsOff", &AdsAppOpenAds::IsOff)
        .field("CappingTime", &AdsAppOpenAds::CappingTime)
        .field("AdUnitId", &AdsAppOpenAds::AdUnitId);
}
