#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "kit/base/MonoBase.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

/// The player's protection shield: on exactly while `Effect` is active, for `TimeProtect`
/// seconds of game time after each activation.
class P_Protect : public Brasko::MonoBase {
public:
    NR_COMPONENT(P_Protect);

    /// The visible shield.
    engine::Ref<engine::GameObject> Effect;
    /// Seconds the shield lasts.
    int TimeProtect = 0;

    bool IsProtect() const;
    /// Shows the shield and starts its time afresh.
    void ActiveProtect();
    engine::Routine ProtectRoutine();

    static void Register(engine::TypeRegistry& r);

private:
    engine::RoutineHandle _protectRoutine;
};
