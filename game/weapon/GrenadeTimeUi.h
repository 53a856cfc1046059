#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "kit/base/MonoBase.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine
namespace engine::ui {
class Text;
}

/// The fuse label on a grenade: the seconds left, counting down in game time, turned the way
/// the player's camera looks.
class GrenadeTimeUi : public Brasko::MonoBase {
public:
    NR_COMPONENT(GrenadeTimeUi);

    engine::Ref<engine::ui::Text> TxtTime;

    void OnEnable() override;
    void LateUpdate() override;
    /// Shows `time` and starts counting down.
    void SetTime(int time);
    engine::Routine CountdownRoutine();

    int TimeLeft() const { return _time; }

    static void Register(engine::TypeRegistry& r);

private:
    void ShowTime();
    engine::Ref<engine::GameObject> _cam;
    int _time = 0;
    engine::RoutineHandle _countdown;
};
