#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/base/SingletonGame.h"
#include "sdk/adnetwork/AdNetwork.h"

namespace engine {
class TypeRegistry;
}

/// Keeps one interstitial of the ad network SDK loaded beside the mediation interstitial.
class AdmobInterBackfill : public Brasko::SingletonGame<AdmobInterBackfill> {
public:
    NR_COMPONENT(AdmobInterBackfill);

    bool IsOff = false;
    std::string AdUnitId;

    void Start() override;
    /// Destroys a held ad and requests a new one.
    void LoadAd();
    void ShowAd();
    void DestroyAd();
    void LogResponseInfo();

    const std::shared_ptr<sdk::adnetwork::FullScreenAd>& HeldAd() const { return _interstitialAd; }

    static void Register(engine::TypeRegistry& r);

private:
    void Subscribe(const std::shared_ptr<sdk::adnetwork::FullScreenAd>& ad);

    std::shared_ptr<sdk::adnetwork::FullScreenAd> _interstitialAd;
    std::vector<sdk::Connection> _adEvents;
};
