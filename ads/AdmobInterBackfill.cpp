/*
 * Holds one interstitial from the ad network SDK and replaces it after it has been shown. Start
 * requests the first ad unless IsOff is set, the load callback stores the ad and connects its
 * events, ShowAd presents it, and the closed event calls LoadAd for the next one. A failed load is
 * logged and the next request then needs another LoadAd call. The SDK callbacks reach the
 * component through an engine::Ref and do nothing once it no longer resolves.
 */
#include "ads/AdmobInterBackfill.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "sdk/host/SdkHost.h"

void AdmobInterBackfill::Start() {
    if (!IsOff) LoadAd();
}

void AdmobInterBackfill::LoadAd() {
    // The held ad goes first, so a request that fails or finds no SdkHost leaves nothing behind
    // for ShowAd to present.
    if (_interstitialAd) DestroyAd();
    engine::log::info("Loading interstitial ad.");
    sdk::SdkHost* host = sdk::SdkHost::find();
    if (!host) return;
    host->adNetwork().loadInterstitialAd(
        AdUnitId, {},
        [self = engine::Ref<AdmobInterBackfill>(this)](auto ad,
                                                       std::optional<sdk::adnetwork::LoadAdError> error) {
            // The load finishes later, when the component may be gone; the Ref then gives null and
            // the new ad is not stored.
            AdmobInterBackfill* me = self.get();
            if (!me) return;
            if (error) {
                engine::log::error("Interstitial ad failed to load an ad with error : {}", error->toString());
                return;
            }
            if (!ad) {
                engine::log::error(
                    "Unexpected error: Interstitial load event fired with null ad and null error.");
                return;
            }
            engine::log::info("Interstitial ad loaded with response : {}", ad->responseInfo());
            me->_interstitialAd = ad;
            me->Subscribe(ad);
        });
}

void AdmobInterBackfill::DestroyAd() {
    if (!_interstitialAd) return;
    engine::log::info("Destroying interstitial ad.");
    // destroy() needs the pointer, so reset() follows it. Clearing _adEvents keeps the list to the
    // connections of one ad.
    _interstitialAd->destroy();
    _interstitialAd.reset();
    _adEvents.clear();
}

void AdmobInterBackfill::ShowAd() {
    if (IsOff) return;
    // A held ad can still refuse to be shown, so both conditions are tested, the pointer first.
    if (!_interstitialAd || !_interstitialAd->canShowAd()) {
        engine::log::error("Interstitial ad is not ready yet.");
        return;
    }
    engine::log::info("Showing interstitial ad.");
    _interstitialAd->show();
}

void AdmobInterBackfill::LogResponseInfo() {
    if (_interstitialAd) engine::log::info("{}", _interstitialAd->responseInfo());
}

void AdmobInterBackfill::Subscribe(const std::shared_ptr<sdk::adnetwork::FullScreenAd>& ad) {
    const engine::Ref<AdmobInterBackfill> self(this);
    // Wraps a handler so that it gets the live component first and the event's own arguments after
    // it; for paid that is fn(*me, v).
    auto guard = [self](auto fn) {
        return [self, fn](auto&&... args) {
            if (AdmobInterBackfill* me = self.get()) fn(*me, args...);
        };
    };
    _adEvents.push_back(ad->paid.connect(guard([](AdmobInterBackfill&, const sdk::adnetwork::AdValue& v) {
        engine::log::info("Interstitial ad paid {} {}.", v.valueMicros, v.currencyCode);
    })));
    _adEvents.push_back(ad->impressionRecorded.connect(
        guard([](AdmobInterBackfill&) { engine::log::info("Interstitial ad recorded an impression."); })));
    _adEvents.push_back(ad->clicked.connect(
        guard([](AdmobInterBackfill&) { engine::log::info("Interstitial ad was clicked."); })));
    _adEvents.push_back(ad->opened.connect(guard(
        [](AdmobInterBackfill&) { engine::log::info("Interstitial ad full screen content opened."); })));
    _adEvents.push_back(ad->closed.connect(guard([](AdmobInterBackfill& me) {
        engine::log::info("Interstitial ad full screen content closed.");
        // LoadAd finds the ad that was just shown still held and destroys it before requesting
        // another.
        me.LoadAd();
    })));
    _adEvents.push_back(
        ad->failedToOpen.connect(guard([](AdmobInterBackfill&, const sdk::adnetwork::AdError& e) {
            engine::log::error("Interstitial ad failed to open full screen content with error : {}",
                               e.toString());
        })));
}

void AdmobInterBackfill::Register(engine::TypeRegistry& r) {
    r.add<AdmobInterBackfill>()
        .field("IsOff", &AdmobInterBackfill::IsOff)
        .field("AdUnitId", &AdmobInterBackfill::AdUnitId);
}
