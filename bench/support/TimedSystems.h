#pragma once
// The physics and navigation subsystems with a stopwatch on their per-frame work, so that a
// benchmark can set a whole frame against the steps and crowd updates inside it.
#include <chrono>

#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"

namespace bench {

using Clock = std::chrono::steady_clock;

inline double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

/// Seconds spent in fixed physics steps since it was made.
class TimedPhysics : public engine::PhysicsSystem {
public:
    double spent = 0.0;
    void fixedStep(double dt) override;
};

/// Seconds spent in crowd updates since it was made.
class TimedNavigation : public engine::NavigationSystem {
public:
    double spent = 0.0;
    void afterUpdate(double dt, double unscaledDt) override;
};

}  // namespace bench
