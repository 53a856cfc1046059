#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "kit/base/SingletonGame.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

/// The run's clock: once started it counts whole seconds upwards as minutes and seconds and
/// lets the monster call out every 12 to 15 seconds. It starts once per run and, once stopped,
/// stays stopped.
class UI_Timer : public Brasko::SingletonGame<UI_Timer> {
public:
    NR_COMPONENT(UI_Timer);

    /// The clock display, hidden until the clock starts.
    engine::Ref<engine::GameObject> Panel;
    engine::Ref<engine::ui::Text> TxtTimer;
    /// Elapsed whole seconds since the clock started.
    int TotalTime = 0;

    /// Starts the clock, the first time only.
    void StartTime();
    /// Stops the counting and the monster calls; the display keeps the last value.
    void StopTime();

    static void Register(engine::TypeRegistry& r);

private:
    engine::Routine TimeRoutine();
    engine::Routine ScpSoundRoutine();
    void ShowTotalTime();

    bool _isStartTime = false;
    engine::RoutineHandle _timeRoutine;
};
