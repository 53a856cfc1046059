/*
 * Keeps three switches in the settings store of the current world. Setters go through write and
 * queries through isOn, with no copy held here, so the store is the only state. Without a world or
 * a store, a write is logged and dropped, and a switch reads as off.
 */
#include "game/saved/GameSave.h"

#include <variant>

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"

namespace {

engine::SettingsStore* store() {
    engine::World* w = engine::World::current();
    return w ? w->settings() : nullptr;
}

void write(const char* key, int value) {
    engine::SettingsStore* s = store();
    if (!s) {
        engine::log::error("[GameSave] - no settings store: '{}' not written", key);
        return;
    }
    s->setInt(key, value);
}

/// Compared in 64 bits: a stored 2^32 + 1 is not 1.
bool isOn(const char* key) {
    engine::SettingsStore* s = store();
    auto v = s ? s->get(key) : std::nullopt;
    // A missing key and a stored text both end as a null pointer here and count as off, as do the
    // integers 0 and 2.
    const auto* n = v ? std::get_if<long long>(&*v) : nullptr;
    return n && *n == 1;
}

}  // namespace

void GameSave::BloodOn() {
    write(BloodKey, 1);
}
void GameSave::BloodOff() {
    write(BloodKey, 0);
}
void GameSave::SlowMotionOn() {
    write(SlowMotionKey, 1);
}
void GameSave::SlowMotionOff() {
    write(SlowMotionKey, 0);
}
void GameSave::Rate() {
    write(RatingKey, 1);
}
bool GameSave::IsBloodOn() {
    return isOn(BloodKey);
}
bool GameSave::IsSlowMotion() {
    return isOn(SlowMotionKey);
}
bool GameSave::IsRate() {
    return isOn(RatingKey);
}
