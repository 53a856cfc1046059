#include "ads/UMP_Admob.h"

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
    static std::vector<std::string> ids = ServiceConfig::Get().testDeviceIds;
    return ids;
}

void UMP_Admob::SetTimeScale(double scale) {
    world().setTimeScale(scale);
    _frozeTime = scale == 0.0;
}

void UMP_Admob::OnEnable() {
    StartLoadUmp();
}

void UMP_Admob::OnDestroy() {
    // the consent answer will never reach a destroyed component: do not leave the game frozen
    if (_frozeTime) SetTimeScale(1.0);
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
        SetTimeScale(1.0);
        UmpCallback.Invoke(UMPStatus::Failed);
        InitMobileAds();
        return;
    }
    engine::log::info("Qxv SHOW UMP");
    SetTimeScale(0.0);
    UmpCallback.Invoke(UMPStatus::ShowPopup);
    sdk::SdkHost* host = sdk::SdkHost::find();
    if (!host) {
        SetTimeScale(1.0);
        return;
    }
    host->consent().loadAndShowConsentFormIfRequired([self = engine::Ref<UMP_Admob>(this)](auto formError) {
        if (UMP_Admob* me = self.get()) me->OnFormDismissed(formError);
    });
}

void UMP_Admob::OnFormDismissed(std::optional<sdk::consent::FormError> error) {
    if (error) {
        engine::log::info("Qxv ERROR 2: {}", error->message);
        SetTimeScale(1.0);
        UmpCallback.Invoke(UMPStatus::Failed);
        InitMobileAds();
        return;
    }
    sdk::SdkHost* host = sdk::SdkHost::find();
    if (host && host->consent().canRequestAds()) {
        engine::log::info("Qxv REQUEST ADS");
        SetTimeScale(1.0);
        UmpCallback.Invoke(UMPStatus::CanRequestAds);
        InitMobileAds();
        return;
    }
    SetTimeScale(1.0);
}

void UMP_Admob::InitMobileAds() {
    sdk::SdkHost* host = sdk::SdkHost::find();
    if (!host) return;
    host->adNetwork().initialize([self = engine::Ref<UMP_Admob>(this)](const auto&) {
        UMP_Admob* me = self.get();
        if (!me) return;
        engine::log::info("Qxv Admob Init Success");
        me->AoAInitCallback.Invoke();
        if ((me = self.get())) me->AdmobInitCallback.Invoke();
    });
}

void UMP_Admob::Register(engine::TypeRegistry& r) {
    r.add<UMP_Admob>().field("IsDebug", &UMP_Admob::IsDebug);
}
