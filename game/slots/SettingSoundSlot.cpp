/*
 * Connects the sound switch row to SoundManager, which holds the state, so the row keeps no flag
 * of its own that could go stale.
 */
#include "game/slots/SettingSoundSlot.h"

#include "engine/core/TypeRegistry.h"
#include "kit/manager/SoundManager.h"

using Brasko::SoundManager;

bool SettingSoundSlot::IsOn() const {
    return SoundManager::IsSoundOn();
}

void SettingSoundSlot::TurnOn() {
    SoundManager::SoundOn();
}

void SettingSoundSlot::TurnOff() {
    SoundManager::SoundOff();
}

void SettingSoundSlot::Register(engine::TypeRegistry& r) {
    auto b = r.add<SettingSoundSlot>();
    AddFields(b);
}
