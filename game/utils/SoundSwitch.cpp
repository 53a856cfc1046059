/*
 * Caches the sound switch between timed reads of the store.
 */
#include "game/utils/SoundSwitch.h"

#include "engine/core/World.h"
#include "kit/manager/SoundManager.h"

bool SoundSwitch::IsOn(const engine::World& world) {
    const double now = world.time().unscaledTime;
    // The second test catches a clock that has gone back: with _next at 10.5, a time of 0.2 is
    // below 10 and reads again.
    if (now >= _next || now < _next - kEvery) {
        _next = now + kEvery;
        _on = Brasko::SoundManager::IsSoundOn();
    }
    return _on;
}
