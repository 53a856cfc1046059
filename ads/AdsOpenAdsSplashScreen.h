#pragma once
#include <memory>
#include <string>
#include <vector>

#include "ads/HeldOpenAd.h"
#include "ads/OpenAdsStatus.h"
#include "kit/base/SingletonGame.h"
#include "kit/utils/CallbackList.h"
#include "sdk/adnetwork/AdNetwork.h"

namespace engine {
class TypeRegistry;
}

/// The app-open ad of the splash screen: from the configured launch on it loads during launch and
/// shows on the splash screen; it also sets how long the splash progress runs.
class AdsOpenAdsSplashScreen : public Brasko::SingletonGame<AdsOpenAdsSplashScreen> {
public:
    NR_COMPONENT(AdsOpenAdsSplashScreen);

    bool IsOff = false;
    std::string AdUnitId;
    int Session = 0;
    float TimeSessionFirst = 0.0f;
    float TimeSessionContinue = 0.0f;
    float TimeNoAoa = 0.0f;
    bool isShowingAd = false;
    Brasko::CallbackList<OpenAdsStatus> OpenAdsShowCallback;

    void Start() override;
    void OnDestroy() override;

    void RequestAndShowStartGame();
    void ShowAdIfAvailable();
    /// Any thread: hands the reaction to the main-thread executor.
    void OnAppStateChanged(sdk::adnetwork::AppState state);
    void NextSession();
    bool IsAdAvailable() const;
    /// Seconds the splash progress runs.
    float GetTimeAoa() const;
    bool IsCanOpen() const;
    bool IsSessionFirst() const;
    bool IsSplashScreen() const;

    const std::shared_ptr<sdk::adnetwork::FullScreenAd>& HeldAd() const { return _held.ad(); }

    static void Register(engine::TypeRegistry& r);

private:
    void OnForeground(sdk::adnetwork::AppState state);
    void Subscribe(const std::shared_ptr<sdk::adnetwork::FullScreenAd>& ad);
    int LaunchNumber() const;

    HeldOpenAd _held;
    bool _isMediationShow = false;
    sdk::Connection _appState;
    std::vector<sdk::Connection> _adEvents;
};
