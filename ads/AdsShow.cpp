/*
 * Decides at which occasions an interstitial is asked for. Callers report their occasion, and a
 * method that does not match the configured Type does nothing. Under Interspersed,
 * _typeInterspersed holds whose turn it is, and _isShowInterspersed stops further shows until
 * ResetInterspersed.
 */
#include "ads/AdsShow.h"

#include "ads/AdsCapping.h"
#include "ads/AdsManager.h"
#include "engine/core/TypeRegistry.h"

void AdsShow::Start() {
    if (Type == AdsShowType::Interspersed) _typeInterspersed = AdsShowType::Event;
}

void AdsShow::ShowInterDirect() {
    if (Type == AdsShowType::Direct) AdsManager::Instance().ShowInter();
}

void AdsShow::ShowInterEvent(bool isWatchAds) {
    if (!isWatchAds && Type == AdsShowType::Event) AdsManager::Instance().ShowInter();
}

// After Start the turn is Event: an Event call shows and passes the turn to Direct, then a Direct
// call shows, passes it back and locks. A call out of turn is ignored.
void AdsShow::ShowInterInterspersed(AdsShowType type, bool isWatchAds) {
    if (Type != AdsShowType::Interspersed || _isShowInterspersed || !AdsCapping::IsCanShowInter) return;
    if (type == AdsShowType::Direct && _typeInterspersed == AdsShowType::Direct) {
        _typeInterspersed = AdsShowType::Event;
        AdsManager::Instance().ShowInter();
        _isShowInterspersed = true;
    } else if (type == AdsShowType::Event && _typeInterspersed == AdsShowType::Event) {
        // The turn passes even when a watched ad suppresses the show.
        _typeInterspersed = AdsShowType::Direct;
        if (!isWatchAds) AdsManager::Instance().ShowInter();
    }
}

void AdsShow::Register(engine::TypeRegistry& r) {
    r.add<AdsShow>().field("Type", &AdsShow::Type);
}
