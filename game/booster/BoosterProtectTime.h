#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "kit/base/SingletonGame.h"

namespace engine {
class TypeRegistry;
}

/// The shield's countdown in whole seconds; its text is shown only while counting.
class BoosterProtectTime : public Brasko::SingletonGame<BoosterProtectTime> {
public:
    NR_COMPONENT(BoosterProtectTime);

    engine::Ref<engine::ui::Text> TxtTime;
    /// Seconds left.
    int TotalTime = 0;

    /// Counts down from `time`, starting afresh when already counting.
    void Show(int time);
    engine::Routine TimeRoutine();

    static void Register(engine::TypeRegistry& r);

private:
    void ShowTime();
};
