/*
 * Keeps one loaded app-open ad with its expiry time and decides whether it may be shown. The
 * lifetime starts in hold, available tests it, and showIfAvailable adds the caller's flags and the
 * ad-removal flag. The two static functions move app-state reactions onto the ad network's update
 * queue.
 */
#include "ads/HeldOpenAd.h"

#include "ads/SavedAdsFlag.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "sdk/host/SdkHost.h"

namespace {
const char* boolText(bool b) {
    return b ? "True" : "False";
}
}  // namespace

void HeldOpenAd::hold(std::shared_ptr<sdk::adnetwork::FullScreenAd> ad) {
    _expireTime = engine::clock::now() + kLifetime;
    _ad = std::move(ad);
}

bool HeldOpenAd::available() const {
    // An ad held at 10:00 is stale at exactly 14:00, since the comparison is strict.
    return _ad && _ad->canShowAd() && engine::clock::now() < _expireTime;
}

void HeldOpenAd::destroy() {
    // With nothing held there is nothing to release, so a repeated call does nothing.
    if (!_ad) return;
    _ad->destroy();
    _ad.reset();
}

void HeldOpenAd::showIfAvailable(bool off, bool showing, bool mediationShow) {
    const bool isAvailable = available();
    // Read at each call, so a purchase made after loading still stops the ad.
    const bool removeAds = SavedAdsFlag::IsRemoveAds();
    engine::log::info("{}||{}||{}||{}||{}", boolText(isAvailable), boolText(showing),
                      _ad ? _ad->responseInfo() : "", boolText(mediationShow), boolText(removeAds));
    if (off || !isAvailable || showing || !_ad || mediationShow || removeAds) {
        engine::log::error("App open ad is not ready yet.");
        return;
    }
    engine::log::info("Showing app open ad.");
    _ad->show();
}

sdk::Connection HeldOpenAd::onAppState(std::function<void(sdk::adnetwork::AppState)> react) {
    sdk::SdkHost* host = sdk::SdkHost::find();
    if (!host) return {};
    auto* network = &host->adNetwork();
    // This callback may run on the platform's thread, so it just queues a copy of react; the
    // queued call does the work.
    return network->appState().subscribe([react = std::move(react), network](sdk::adnetwork::AppState state) {
        network->executeInUpdate([react, state] { react(state); });
    });
}

void HeldOpenAd::post(std::function<void(sdk::adnetwork::AppState)> react, sdk::adnetwork::AppState state) {
    sdk::SdkHost* host = sdk::SdkHost::find();
    if (!host) return;
    host->adNetwork().executeInUpdate([react = std::move(react), state] { react(state); });
}
