#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/HeldOpenAd.h"
#include "ads/OpenAdsStatus.h"
#include "kit/base/SingletonGame.h"
#include "kit/utils/CallbackList.h"
#include "sdk/adnetwork/AdNetwork.h"

namespace engine {
class TypeRegistry;
}

/// App-open ads for the rest of the run: whenever the app comes back to the foreground, shows its
/// loaded ad unless one opened less than CappingTime seconds ago or a mediation full-screen ad
/// has just been on screen.
class AdsAppOpenAds : public Brasko::SingletonGame<AdsAppOpenAds> {
public:
    NR_COMPONENT(AdsAppOpenAds);

    bool IsOff = false;
    int CappingTime = 0;
    std::string AdUnitId;
    bool isShowingAd = false;
    Brasko::CallbackList<OpenAdsStatus> OpenAdsShowCallback;

    void Start() override;
    void OnDestroy() override;

    void LoadOpenAds();
    void ShowAdIfAvailable();
    /// Any thread: hands the reaction to the main-thread executor.
    void OnAppStateChanged(sdk::adnetwork::AppState state);
    void NextSession();
    bool IsAdAvailable() const;
    bool IsCanOpen() const;

    bool IsMediationShow() const { return _isMediationShow; }
    bool IsCapping() const { return _isCapping; }
    const std::shared_ptr<sdk::adnetwork::FullScreenAd>& HeldAd() const { return _held.ad(); }

    static void Register(engine::TypeRegistry& r);

private:
    void OnForeground(sdk::adnetwork::AppState state);
    void Subscribe(const std::shared_ptr<sdk::adnetwork::FullScreenAd>& ad);

    HeldOpenAd _held;
    bool _isMediationShow = false;
    bool _isCapping = false;
    engine::RoutineHandle _releaseRoutine;
    engine::RoutineHandle _foregroundRoutine;
    sdk::Connection _appState;
    /// Event subscriptions of every ad this component loaded, while the ad still exists.
    std::vector<std::pair<std::weak_ptr<sdk::adnetwork::FullScreenAd>, std::vector<sdk::Connection>>>
        _adEvents;
};
