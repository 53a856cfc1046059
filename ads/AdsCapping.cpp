/*
 * Spaces out interstitials by clearing the static IsCanShowInter flag for Time seconds: Capping
 * clears it and starts a routine that sets it again, while ResetCapping stops the routines and
 * sets it at once.
 */
#include "ads/AdsCapping.h"

#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "services/FirebaseExecute.h"

namespace {

engine::Routine pause(double seconds) {
    co_await engine::WaitForSeconds(seconds);
    AdsCapping::IsCanShowInter = true;
}

}  // namespace

void AdsCapping::Start() {
    IsCanShowInter = true;
    if (IsRemote)
        FirebaseExecute::Instance().OnTimeCappingInter.Add(this, [this](int seconds) { Time = seconds; });
    if (IsCappingWhenStart) Capping();
}

void AdsCapping::Capping() {
    if (IsIgnore) return;
    IsCanShowInter = false;
    // Time is read when the pause starts, so a remote value that arrives later applies from the
    // next call.
    startRoutine(pause(Time));
}

void AdsCapping::ResetCapping() {
    stopAllRoutines();
    IsCanShowInter = true;
}

void AdsCapping::Register(engine::TypeRegistry& r) {
    r.add<AdsCapping>()
        .field("Time", &AdsCapping::Time)
        .field("IsIgnore", &AdsCapping::IsIgnore)
        .field("IsRemote", &AdsCapping::IsRemote)
        .field("IsCappingWhenStart", &AdsCapping::IsCappingWhenStart);
}
