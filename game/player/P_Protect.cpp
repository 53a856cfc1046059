/*
 * Runs a timed shield: activation switches the effect object on, restarts the routine that
 * switches it off again, and hands the same duration to BoosterProtectTime.
 */
#include "game/player/P_Protect.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/booster/BoosterProtectTime.h"

bool P_Protect::IsProtect() const {
    const engine::GameObject* effect = Effect.get();
    return effect && effect->activeInHierarchy();
}

void P_Protect::ActiveProtect() {
    if (engine::GameObject* effect = Effect.get()) effect->setActive(true);
    // A routine left over from an earlier activation would end the new shield too soon: with 5
    // seconds, activated at 0 and again at 3, it would go dark at 5 instead of 8.
    if (_protectRoutine) stopRoutine(_protectRoutine);
    _protectRoutine = startRoutine(ProtectRoutine());
    BoosterProtectTime::Instance().Show(TimeProtect);
}

engine::Routine P_Protect::ProtectRoutine() {
    co_await engine::WaitForSeconds(TimeProtect);
    if (engine::GameObject* effect = Effect.get()) effect->setActive(false);
}

void P_Protect::Register(engine::TypeRegistry& r) {
    r.add<P_Protect>()
        .field("Effect", &P_Protect::Effect)
        .field("TimeProtect", &P_Protect::TimeProtect)
        .handler("ActiveProtect", &P_Protect::ActiveProtect);
}
