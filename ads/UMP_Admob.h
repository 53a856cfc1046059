#pragma once
#include <optional>
#include <string>
#include <vector>

#include "ads/UMPStatus.h"
#include "kit/base/SingletonGame.h"
#include "kit/utils/CallbackList.h"
#include "sdk/consent/Consent.h"

namespace engine {
class TypeRegistry;
}

/// The consent step, then the start of the ad network SDK. The game stands still (time scale 0)
/// while a consent message may be on screen; the time scale is back at 1 on every outcome.
class UMP_Admob : public Brasko::SingletonGame<UMP_Admob> {
public:
    NR_COMPONENT(UMP_Admob);

    /// Hashed ids of the test devices (from the services configuration).
    static std::vector<std::string>& TestDeviceIds();
    bool IsDebug = false;
    Brasko::CallbackList<UMPStatus> UmpCallback;
    /// The ad network SDK has started (made after AoAInitCallback).
    Brasko::CallbackList<> AdmobInitCallback;
    Brasko::CallbackList<> AoAInitCallback;

    void OnEnable() override;
    void OnDestroy() override;
    void StartLoadUmp();
    void OnConsentInfoUpdated(std::optional<sdk::consent::FormError> error);
    void InitMobileAds();

    static void Register(engine::TypeRegistry& r);

private:
    void OnFormDismissed(std::optional<sdk::consent::FormError> error);
    void SetTimeScale(double scale);
    bool _frozeTime = false;
};
