/*
 * Each override runs the engine's own update between two clock readings and adds the difference to
 * a running total.
 */
#include "bench/support/TimedSystems.h"

namespace bench {

void TimedPhysics::fixedStep(double dt) {
    const auto t0 = Clock::now();
    PhysicsSystem::fixedStep(dt);
    spent += seconds(Clock::now() - t0);
}

void TimedNavigation::afterUpdate(double dt, double unscaledDt) {
    const auto t0 = Clock::now();
    NavigationSystem::afterUpdate(dt, unscaledDt);
    spent += seconds(Clock::now() - t0);
}

}  // namespace bench
