#pragma once
#include <functional>

#include "engine/core/Routine.h"
#include "kit/base/MonoBase.h"

/// The kit's simplest timed routine: wait, then call back. The caller starts it on a component.
class RoutineUtils : public Brasko::MonoBase {
public:
    NR_COMPONENT(RoutineUtils);

    /// Waits `time` seconds of game time, then calls `callback` (if any).
    static engine::Routine Run(float time, std::function<void()> callback);
    /// The same, calling `callback(index)`.
    static engine::Routine Run(float time, int index, std::function<void(int)> callback);
};
