#pragma once
#include <optional>
#include <string>
#include <vector>

#include "ads/UMPStatus.h"
#include "engine/core/Routine.h"
#include "kit/base/SingletonGame.h"
#include "kit/utils/CallbackList.h"
#include "sdk/consent/Consent.h"

namespace engine {
class TypeRegistry;
}

/// The consent step, then the start of the ad network SDK. The game stands still (time scale 0)
/// while a consent message may be on screen; every outcome lifts that freeze, and only that: a
/// pause the player pressed meanwhile stays. A form that does not answer within `FormTimeout`
/// seconds of real time is taken as a failed form.
class UMP_Admob : public Brasko::SingletonGame<UMP_Admob> {
public:
    NR_COMPONENT(UMP_Admob);

    /// Hashed ids of the test devices (from the services configuration).
    static std::vector<std::string>& TestDeviceIds();
    bool IsDebug = false;
    /// Seconds of real time the consent form may take to answer.
    double FormTimeout = 60.0;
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
    void Freeze();
    void Unfreeze();
    engine::Routine FormTimeoutRoutine(uint64_t form);

    bool _frozeTime = false;
    double _scaleBeforeFreeze = 1.0;
    /// The world's count of time-scale changes right after the freeze.
    uint64_t _freezeChange = 0;
    /// Counts the forms asked for; an answer or a timeout acts only for the latest one.
    uint64_t _form = 0;
    engine::RoutineHandle _formTimeout;
};
