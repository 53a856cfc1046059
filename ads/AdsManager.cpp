/*
 * Starts the mediation SDK, requests its ads and turns its events into rewards, callbacks and
 * reports. OnEnable initializes the SDK, whose initialized event runs OnSdkInitialized: it sets up
 * the formats and then attaches this manager to AdsEventQueue. Format handlers get their manager
 * from that queue as an argument and must not capture this, since they can outlive the manager
 * that connected them. The reward methods record their request in _id, _isInterReward and
 * _rewardPending, which later events read. Polling routines call the CheckLoad methods, which
 * request an ad while none is ready.
 */
#include "ads/AdsManager.h"

#include <fmt/format.h>

#include <tuple>
#include <type_traits>

#include "ads/AdsCapping.h"
#include "ads/AdsEventQueue.h"
#include "ads/SavedAdsFlag.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/core/Redact.h"
#include "sdk/host/SdkHost.h"
#include "services/GameAnalytic.h"
#include "services/ServiceConfig.h"

namespace {

// Gives null when there is no SdkHost. The SDK is looked up at each use and no pointer to it is
// kept in the manager.
sdk::mediation::Mediation* mediation() {
    sdk::SdkHost* host = sdk::SdkHost::find();
    return host ? &host->mediation() : nullptr;
}

/// Runs `step` after `first` seconds of game time, then every `every` seconds.
engine::Routine repeating(double first, double every, std::function<void()> step) {
    co_await engine::WaitForSeconds(first);
    for (;;) {
        step();
        co_await engine::WaitForSeconds(every);
    }
}

// Runs beside the poll in _interPoll: CheckLoadInters restarts that one, while this one keeps its
// own rhythm.
engine::Routine everyEightSeconds(engine::Ref<AdsManager> self) {
    for (;;) {
        co_await engine::WaitForSeconds(8.0);
        if (AdsManager* m = self.get()) m->CheckLoadInters();
    }
}

}  // namespace

// Connects a signal to the queue. The arguments are copied into a tuple because the event may wait
// for a manager long after the SDK's call has returned; std::decay_t strips references, so a const
// std::string& is stored as a std::string. std::apply later spreads the tuple after the manager,
// which for revenuePaid gives handler(m, unit, info).
template <typename... Args, typename F>
void AdsManager::On(sdk::Signal<Args...>& signal, F handler) {
    if (!_connecting) return;  // the queue hears this SDK already
    _connections.push_back(signal.connect([handler](Args... args) {
        AdsEventQueue::Push([handler, held = std::make_tuple(std::decay_t<Args>(args)...)](AdsManager& m) {
            std::apply([&](const auto&... a) { handler(m, a...); }, held);
        });
    }));
}

void AdsManager::OnEnable() {
    if (IsOff) return;
    auto* sdk = mediation();
    if (!sdk) {
        engine::log::warn("Qx - AdsManager: no mediation SDK in this world; no ads");
        return;
    }
    // Clearing first leaves one connection to initialized however often the component is enabled.
    // It is made before initialize() so that the event cannot be missed.
    _sdkEvents.clear();
    _sdkEvents.push_back(sdk->initialized.connect([self = engine::Ref<AdsManager>(this)](const auto&) {
        if (AdsManager* m = self.get()) m->OnSdkInitialized();
    }));
    const std::string& key = ServiceConfig::Get().sdkKey;
    engine::log::info("Qx - AdsManager: starting the mediation SDK with key {}", sdk::redact(key));
    // initialize() takes no key, so the key must be set by now.
    sdk->setSdkKey(key);
    sdk->initialize();
}

void AdsManager::OnDisable() {
    // Events that arrive from here on are held until another manager attaches.
    AdsEventQueue::Detach(*this);
}

void AdsManager::OnSdkInitialized() {
    auto* sdk = mediation();
    if (!sdk) return;
    // The format events reach the managers through the process-wide queue, which is connected
    // once per SDK: what an earlier scene's manager asked for is heard however scenes change.
    _connecting = !AdsEventQueue::Hears(*sdk);
    // The setup methods run for each manager because they also request ads and create views; just
    // the On calls inside them depend on _connecting.
    InitVideoAds();
    InitInter();
    InitBanner();
    ShowBanner();
    InitializeMRecAds();
    InitAdRevenue();
    // Listen must come before Attach: it drops events held for another SDK, and Attach then
    // delivers what is left. MaxInitCallback follows both, so its listeners find the manager
    // already attached.
    if (_connecting) AdsEventQueue::Listen(*sdk, std::move(_connections));
    _connecting = false;
    _connections.clear();
    AdsEventQueue::Attach(*this);
    MaxInitCallback.Invoke();
}

void AdsManager::GrantReward() {
    if (!_rewardPending) return;
    // Cleared before the callback runs, so a repeated reward event for the same request stops at
    // the test above.
    _rewardPending = false;
    if (RewardCallback) RewardCallback(_id);
}

void AdsManager::ShowRewardVideo(int id, std::function<void(int)> success) {
    if (!IsVideoAvailable()) {
        // Without a rewarded ad the request falls back to an interstitial, which pays the reward
        // when it is hidden.
        ShowInterReward(id, std::move(success));
        return;
    }
    _id = id;
    _rewardPending = true;
    // An empty success keeps the earlier callback, which then gets the new id: after a request
    // with id 7 and no function, GrantReward calls the earlier one with 7.
    if (success) RewardCallback = std::move(success);
    if (IsVideoAvailable()) {
        mediation()->showRewardedAd(AdRewardId);
        AfRewardAdEligible();
    }
}

void AdsManager::ShowInterReward(int id, std::function<void(int)> success) {
    _id = id;
    _isInterReward = true;
    _rewardPending = true;
    if (success) RewardCallback = std::move(success);
    // Neither the capping flag nor SavedAdsFlag is tested here, so a reward request can go through
    // where ShowInter would refuse.
    if (IsInterAvailable()) {
        mediation()->showInterstitial(AdInterId);
        AfInterEligible();
    }
}

bool AdsManager::IsVideoAvailable() {
    auto* sdk = mediation();
    return !IsOff && sdk && sdk->isRewardedAdReady(AdRewardId);
}

bool AdsManager::IsInterAvailable() {
    auto* sdk = mediation();
    return !IsOff && sdk && sdk->isInterstitialReady(AdInterId);
}

void AdsManager::InitVideoAds() {
    // The SDK must exist here; OnSdkInitialized checks it before calling the setup methods, which
    // use the pointer untested.
    auto& ev = mediation()->rewarded;
    On(ev.loaded, [](AdsManager& m, const std::string&, const auto&) { m.AfRewardApiCalled(); });
    On(ev.loadFailed, [](AdsManager& m, const std::string&, const auto&) { m.CheckLoadReward(); });
    On(ev.displayed, [](AdsManager& m, const std::string&, const auto&) {
        GameAnalytic::RewardAds();
        m.AfRewardAdDisplayed();
        m.AdsShowCallback.Invoke(true);
    });
    On(ev.displayFailed, [](AdsManager& m, const std::string&, const auto&, const auto&) {
        if (m.RewardFailedCallback) m.RewardFailedCallback(m._id);
        if (auto* sdk = mediation()) sdk->loadRewardedAd(m.AdRewardId);
    });
    On(ev.hidden, [](AdsManager& m, const std::string&, const auto&) {
        if (auto* sdk = mediation()) sdk->loadRewardedAd(m.AdRewardId);
        m.AdsShowCallback.Invoke(false);
    });
    // A rewarded ad pays here and not in hidden, so closing it without the SDK's reward event pays
    // nothing. The pending test comes before the analytics call to keep a repeated event from
    // being counted.
    On(ev.rewardReceived, [](AdsManager& m, const std::string&, const auto&, const auto&) {
        if (!m._rewardPending) return;
        GameAnalytic::WatchAds(m._id);
        m.GrantReward();
    });
    mediation()->loadRewardedAd(AdRewardId);
}

void AdsManager::CheckLoadReward() {
    if (IsVideoAvailable()) return;
    auto* sdk = mediation();
    if (!sdk) return;
    // Load failures and the poll both lead here, and stopping the old routine keeps one poll at a
    // time. The first 6 seconds count from this request. Once an ad is ready the poll keeps
    // ticking, but its calls return at the first line.
    stopRoutine(_rewardPoll);
    _rewardPoll = startRoutine(repeating(6.0, 6.0, [self = engine::Ref<AdsManager>(this)] {
        if (AdsManager* m = self.get()) m->CheckLoadReward();
    }));
    sdk->loadRewardedAd(AdRewardId);
}

void AdsManager::InitInter() {
    auto& ev = mediation()->interstitial;
    On(ev.loaded, [](AdsManager& m, const std::string&, const auto&) { m.AfInterApiCalled(); });
    On(ev.loadFailed, [](AdsManager& m, const std::string&, const auto&) { m.CheckLoadInters(); });
    On(ev.displayed, [](AdsManager& m, const std::string&, const auto&) {
        GameAnalytic::InterAds();
        m.CheckLoadInters();
        m.AfInterDisplayed();
        m.AdsShowCallback.Invoke(true);
        m.AdsInterShowCallback.Invoke(true);
    });
    On(ev.displayFailed, [](AdsManager& m, const std::string&, const auto&, const auto&) {
        m.CheckLoadInters();
        GameAnalytic::InterShowError();
    });
    On(ev.hidden, [](AdsManager& m, const std::string&, const auto&) {
        // Interstitials have no reward event, so hiding one counts as having watched it.
        // _isInterReward tells a reward request from a plain interstitial, and _rewardPending
        // limits it to one payment.
        if (m._isInterReward && m._rewardPending) {
            m.GrantReward();
            GameAnalytic::InterRewardAds();
        }
        GameAnalytic::InterAds();
        m.CheckLoadInters();
        m.AdsShowCallback.Invoke(false);
        m.AdsInterShowCallback.Invoke(false);
    });
    CheckLoadInters();
    // InitInter runs again if the SDK reports initialized again, so an earlier routine is stopped
    // before a new one starts.
    stopRoutine(_interRoutine);
    _interRoutine = startRoutine(everyEightSeconds(engine::Ref<AdsManager>(this)));
}

void AdsManager::CheckLoadInters() {
    if (IsInterAvailable()) return;
    auto* sdk = mediation();
    if (!sdk) return;
    // Each request restarts the 5 second poll. If the first is made by InitInter at 0 seconds and
    // neither an ad nor a failure comes back, the poll and the 8 second routine together make
    // requests at 0, 5, 8, 13 and 16 seconds.
    stopRoutine(_interPoll);
    _interPoll = startRoutine(repeating(5.0, 5.0, [self = engine::Ref<AdsManager>(this)] {
        if (AdsManager* m = self.get()) m->CheckLoadInters();
    }));
    sdk->loadInterstitial(AdInterId);
}

void AdsManager::ShowInter() {
    // Reset before the tests below, so that a plain interstitial is not taken for a reward request
    // when it is hidden.
    _id = 0;
    _isInterReward = false;
    if (!AdsCapping::IsCanShowInter || SavedAdsFlag::IsRemoveAds()) return;
    // A request that finds no ad is dropped, not queued: it starts a load for a later call and
    // shows nothing itself.
    if (!IsInterAvailable()) {
        CheckLoadInters();
        return;
    }
    mediation()->showInterstitial(AdInterId);
    // The pause starts with the show call and does not wait for the displayed event.
    AdsCapping::Instance().Capping();
    AfInterEligible();
}

void AdsManager::ShowInterNoCapping() {
    _id = 0;
    _isInterReward = false;
    // The capping flag is not consulted and no pause is started; removed ads still block the call.
    if (SavedAdsFlag::IsRemoveAds()) return;
    if (!IsInterAvailable()) {
        CheckLoadInters();
        return;
    }
    mediation()->showInterstitial(AdInterId);
    AfInterEligible();
}

void AdsManager::ShowInterOpenAds(bool) {
    if (SavedAdsFlag::IsRemoveAds()) return;
    if (!IsInterAvailable()) {
        CheckLoadInters();
        return;
    }
    mediation()->showInterstitial(AdInterId, "AppOpenAds");
    AfInterEligible();
}

void AdsManager::InitBanner() {
    // With ads removed no banner is created; ShowBanner makes the same test, so it does not ask
    // for one that does not exist.
    if (SavedAdsFlag::IsRemoveAds()) return;
    auto& ev = mediation()->banner;
    On(ev.loaded,
       [](AdsManager&, const std::string&, const auto&) { engine::log::info("Banner ad loaded"); });
    On(ev.clicked,
       [](AdsManager&, const std::string&, const auto&) { engine::log::info("Banner ad clicked"); });
    mediation()->createBanner(AdBannerId, sdk::ScreenPosition::BottomCenter);
    mediation()->setBannerBackgroundColor(AdBannerId, {0, 0, 0, 0});
}

void AdsManager::ShowBanner() {
    if (SavedAdsFlag::IsRemoveAds()) return;
    if (auto* sdk = mediation()) sdk->showBanner(AdBannerId);
}

void AdsManager::DestroyBanner() {
    // The banner is hidden and not destroyed, which lets ShowBanner bring it back without creating
    // it again.
    if (auto* sdk = mediation()) sdk->hideBanner(AdBannerId);
}

void AdsManager::InitializeMRecAds() {
    if (SavedAdsFlag::IsRemoveAds()) return;
    mediation()->createMRec(AdMRecId, sdk::ScreenPosition::CenterLeft);
}

void AdsManager::ShowMRect() {
    if (SavedAdsFlag::IsRemoveAds()) return;
    // The banner and the medium rectangle take turns: the banner goes away here and HideMRect
    // shows it again.
    DestroyBanner();
    if (auto* sdk = mediation()) sdk->showMRec(AdMRecId);
}

void AdsManager::HideMRect() {
    if (SavedAdsFlag::IsRemoveAds()) return;
    ShowBanner();
    if (auto* sdk = mediation()) sdk->hideMRec(AdMRecId);
}

void AdsManager::InitAdRevenue() {
    auto* sdk = mediation();
    auto handler = [](AdsManager& m, const std::string& unit, const sdk::mediation::AdInfo& info) {
        m.OnRevenuePaid(unit, info);
    };
    // The four formats share one handler, so their payments take the same route through
    // OnRevenuePaid.
    On(sdk->interstitial.revenuePaid, handler);
    On(sdk->rewarded.revenuePaid, handler);
    On(sdk->banner.revenuePaid, handler);
    On(sdk->mrec.revenuePaid, handler);
}

// Reports one payment to analytics under two event names with the same parameters, then once to
// attribution. A failed call is logged and does not stop the ones after it.
void AdsManager::OnRevenuePaid(const std::string&, const sdk::mediation::AdInfo& info) {
    sdk::SdkHost* host = sdk::SdkHost::find();
    if (!host) return;
    const std::vector<sdk::analytics::Parameter> params = {
        {"ad_platform", std::string("AppLovin")},
        {"ad_source", info.network},
        {"ad_unit_name", info.adUnitId},
        {"ad_format", info.format},
        {"value", info.revenue},
        {"currency", std::string("USD")},
    };
    for (const char* event : {"ad_impression_abi", "ad_impression"}) {
        const auto s = host->analytics().logEvent(event, params);
        if (!s) engine::log::warn("Qx - {}: {}", event, s.error());
    }
    // These entries are text, so the revenue is formatted: 0.0125 becomes "0.0125". The call below
    // also passes it as a number.
    const sdk::attribution::Entries entries = {
        {"ad_platform", "appLovin"},
        {"ad_source", info.network},
        {"ad_unit_name", info.adUnitId},
        {"ad_format", info.format},
        {"placement", info.placement},
        {"value", fmt::format("{}", info.revenue)},
        {"currency", "USD"},
    };
    const auto s = host->attribution().logAdRevenue(
        {info.network, sdk::attribution::MediationNetwork::LocalMediation, "USD", info.revenue}, entries);
    if (!s) engine::log::warn("Qx - ad revenue: {}", s.error());
}

void AdsManager::SendAttribution(const char* event) {
    sdk::SdkHost* host = sdk::SdkHost::find();
    // A missing host becomes a failed Status, so both kinds of failure end in the same warning and
    // callers need no check.
    const engine::Status s = host ? host->attribution().sendEvent(event, {{"af_currency", "USD"}})
                                  : engine::Status::failure("no attribution SDK");
    if (!s) engine::log::warn("AppflyersError: {}", s.error());
}

// The rewarded events follow an ad's stages: api_called once it has loaded, eligible right after
// the show call, displayed when it is on screen. The interstitial ones below work the same way.
void AdsManager::AfRewardAdEligible() {
    SendAttribution("af_rewarded_ad_eligible");
}
void AdsManager::AfRewardApiCalled() {
    SendAttribution("af_rewarded_api_called");
}
void AdsManager::AfRewardAdDisplayed() {
    SendAttribution("af_rewarded_ad_displayed");
}
void AdsManager::AfInterEligible() {
    SendAttribution("af_inters_ad_eligible");
}
void AdsManager::AfInterApiCalled() {
    SendAttribution("af_inters_api_called");
}
void AdsManager::AfInterDisplayed() {
    SendAttribution("af_inters_displayed");
}

void AdsManager::Register(engine::TypeRegistry& r) {
    // The switch and the ad unit ids are registered; callbacks and the state of the pending
    // request are left out.
    r.add<AdsManager>()
        .field("IsOff", &AdsManager::IsOff)
        .field("AdRewardId", &AdsManager::AdRewardId)
        .field("AdInterId", &AdsManager::AdInterId)
        .field("AdBannerId", &AdsManager::AdBannerId)
        .field("AdMRecId", &AdsManager::AdMRecId);
}
