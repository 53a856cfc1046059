/*
 * Asks for consent information, shows the consent form if one is required, then starts the ad
 * network SDK. StartLoadUmp leads to OnConsentInfoUpdated, which freezes game time and races the
 * form against FormTimeoutRoutine; whichever comes first ends in OnFormDismissed. An error at
 * either stage still leads to InitMobileAds. The counter _form decides which answer counts, while
 * _frozeTime and _freezeChange decide whether the time scale is restored.
 */
#include "ads/UMP_Admob.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "sdk/host/SdkHost.h"
#include "services/ServiceConfig.h"

namespace {
const char* boolText(bool b) {
    return b ? "True" : "False";
}
}  // namespace

std::vector<std::string>& UMP_Admob::TestDeviceIds() {
    // Copied from the configuration on the first call; later configuration changes do not reach
    // this list.
    static std::vector<std::string> ids = ServiceConfig::Get().testDeviceIds;
    return ids;
}

void UMP_Admob::Freeze() {
    // A second freeze would save the scale 0 as the one to go back to.
    if (_frozeTime) return;
    _scaleBeforeFreeze = world().time().timeScale;
    world().setTimeScale(0.0);
    // Taken after setTimeScale so that the freeze itself is already counted. If it reads 7 here
    // and the pause popup makes it 8, Unfreeze leaves the scale alone.
    _freezeChange = world().timeScaleChanges();
    _frozeTime = true;
}

void UMP_Admob::Unfreeze() {
    if (!_frozeTime) return;
    _frozeTime = false;
    // Whoever set the time scale since the freeze (the pause popup) owns it now.
    if (world().timeScaleChanges() == _freezeChange) world().setTimeScale(_scaleBeforeFreeze);
}

void UMP_Admob::OnEnable() {
    StartLoadUmp();
}

void UMP_Admob::OnDestroy() {
    // the consent answer will never reach a destroyed component: do not leave the game frozen
    Unfreeze();
}

void UMP_Admob::StartLoadUmp() {
    engine::log::info("Qxv - START UMP (Debug) {}", boolText(IsDebug));
    sdk::SdkHost* host = sdk::SdkHost::find();
    if (!host) return;
    sdk::consent::RequestParameters params;
    if (IsDebug) {
        params.tagForUnderAgeOfConsent = false;
        params.debugSettings =
            sdk::consent::DebugSettings{sdk::consent::DebugGeography::EEA, TestDeviceIds()};
    }
    host->consent().update(params, [self = engine::Ref<UMP_Admob>(this)](auto error) {
        if (UMP_Admob* me = self.get()) me->OnConsentInfoUpdated(error);
    });
}

void UMP_Admob::OnConsentInfoUpdated(std::optional<sdk::consent::FormError> error) {
    if (error) {
        engine::log::info("Qxv ERROR 1: {}", error->message);
        Unfreeze();
        UmpCallback.Invoke(UMPStatus::Failed);
        InitMobileAds();
        return;
    }
    engine::log::info("Qxv SHOW UMP");
    Freeze();
    UmpCallback.Invoke(UMPStatus::ShowPopup);
    sdk::SdkHost* host = sdk::SdkHost::find();
    if (!host) {
        Unfreeze();
        return;
    }
    // A new number makes any answer to an earlier form stale, because the callback and the timeout
    // compare their own copy with _form.
    const uint64_t form = ++_form;
    stopRoutine(_formTimeout);
    _formTimeout = startRoutine(FormTimeoutRoutine(form));
    host->consent().loadAndShowConsentFormIfRequired(
        [self = engine::Ref<UMP_Admob>(this), form](auto formError) {
            UMP_Admob* me = self.get();
            if (!me || form != me->_form) return;  // timed out already
            me->OnFormDismissed(formError);
        });
}

engine::Routine UMP_Admob::FormTimeoutRoutine(uint64_t form) {
    // Real time: the game time stands still while the form is up.
    co_await engine::WaitForSecondsRealtime(FormTimeout);
    if (form != _form) co_return;
    // A timeout takes the same path as a form error, so the game unfreezes and the ad SDK is still
    // started.
    OnFormDismissed(
        sdk::consent::FormError{-1, fmt::format("the consent form did not answer in {} s", FormTimeout)});
}

void UMP_Admob::OnFormDismissed(std::optional<sdk::consent::FormError> error) {
    ++_form;  // the answer is in: no later answer or timeout of this form counts
    stopRoutine(_formTimeout);
    if (error) {
        engine::log::info("Qxv ERROR 2: {}", error->message);
        Unfreeze();
        UmpCallback.Invoke(UMPStatus::Failed);
        InitMobileAds();
        return;
    }
    sdk::SdkHost* host = sdk::SdkHost::find();
    if (host && host->consent().canRequestAds()) {
        engine::log::info("Qxv REQUEST ADS");
        Unfreeze();
        UmpCallback.Invoke(UMPStatus::CanRequestAds);
        InitMobileAds();
        return;
    }
    // No error but no permission either: the game resumes, no status is sent and the ad SDK is not
    // started from here.
    Unfreeze();
}

void UMP_Admob::InitMobileAds() {
    sdk::SdkHost* host = sdk::SdkHost::find();
    if (!host) return;
    host->adNetwork().initialize([self = engine::Ref<UMP_Admob>(this)](const auto&) {
        UMP_Admob* me = self.get();
        if (!me) return;
        engine::log::info("Qxv Admob Init Success");
        me->AoAInitCallback.Invoke();
        // A listener of the first callback may have destroyed the component, so the reference is
        // looked up again.
        if ((me = self.get())) me->AdmobInitCallback.Invoke();
    });
}

void UMP_Admob::Register(engine::TypeRegistry& r) {
    r.add<UMP_Admob>().field("IsDebug", &UMP_Admob::IsDebug).field("FormTimeout", &UMP_Admob::FormTimeout);
}
