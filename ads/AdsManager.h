#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "kit/base/SingletonGame.h"
#include "kit/utils/CallbackList.h"
#include "sdk/core/Signal.h"
#include "sdk/mediation/Mediation.h"

namespace engine {
class TypeRegistry;
}

/// The game's one gateway to the mediation SDK: keeps a rewarded ad and an interstitial loaded,
/// shows them on request, keeps the banner or the medium rectangle on screen, and reports every
/// paid impression to analytics and attribution. The SDK's events come through AdsEventQueue, to
/// the manager of the live scene.
class AdsManager : public Brasko::SingletonGame<AdsManager> {
public:
    NR_COMPONENT(AdsManager);

    bool IsOff = false;
    std::string AdRewardId;
    std::string AdInterId;
    std::string AdBannerId;
    std::string AdMRecId;
    /// The callback of the latest reward request that passed one.
    std::function<void(int)> RewardCallback;
    /// Gets the pending reward id when a rewarded ad fails to display.
    std::function<void(int)> RewardFailedCallback;
    /// True when a rewarded ad or an interstitial is displayed, false when it is hidden.
    Brasko::CallbackList<bool> AdsShowCallback;
    Brasko::CallbackList<bool> AdsInterShowCallback;
    /// Once the SDK has started and every format is set up.
    Brasko::CallbackList<> MaxInitCallback;

    void OnEnable() override;
    void OnDisable() override;

    void ShowRewardVideo(int id, std::function<void(int)> success);
    void ShowInterReward(int id, std::function<void(int)> success);
    bool IsVideoAvailable();
    bool IsInterAvailable();
    void InitVideoAds();
    void CheckLoadReward();
    void InitInter();
    void CheckLoadInters();
    void ShowInter();
    void ShowInterNoCapping();
    void ShowInterOpenAds(bool isStart);
    void InitBanner();
    void ShowBanner();
    void DestroyBanner();
    void InitializeMRecAds();
    void ShowMRect();
    void HideMRect();
    void InitAdRevenue();
    void AfRewardAdEligible();
    void AfRewardApiCalled();
    void AfRewardAdDisplayed();
    void AfInterEligible();
    void AfInterApiCalled();
    void AfInterDisplayed();

    /// The pending request's reward id (0 for a plain interstitial).
    int PendingRewardId() const { return _id; }
    bool IsInterReward() const { return _isInterReward; }

    static void Register(engine::TypeRegistry& r);

private:
    void OnSdkInitialized();
    void GrantReward();
    void SendAttribution(const char* event);
    void OnRevenuePaid(const std::string& adUnitId, const sdk::mediation::AdInfo& info);
    template <typename... Args, typename F>
    void On(sdk::Signal<Args...>& signal, F handler);

    int _id = 0;
    bool _isInterReward = false;
    /// The pending request has not been rewarded yet: a reward goes out at most once per request.
    bool _rewardPending = false;
    engine::RoutineHandle _rewardPoll;
    engine::RoutineHandle _interPoll;
    engine::RoutineHandle _interRoutine;
    std::vector<sdk::Connection> _sdkEvents;
    /// While the SDK's format events are being connected for the queue, and what is connected.
    bool _connecting = false;
    std::vector<sdk::Connection> _connections;
};
