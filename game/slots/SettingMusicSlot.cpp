/*
 * Connects the music switch to the sound manager's setting and to the music being played.
 */
#include "game/slots/SettingMusicSlot.h"

#include "engine/core/TypeRegistry.h"
#include "game/utils/SoundUtils.h"
#include "kit/manager/SoundManager.h"

using Brasko::SoundManager;

bool SettingMusicSlot::IsOn() const {
    return SoundManager::IsMusicOn();
}

void SettingMusicSlot::TurnOn() {
    SoundManager::MusicOn();
    SoundUtils::HomeMusic();
}

void SettingMusicSlot::TurnOff() {
    SoundManager::MusicOff();
    // The setting is already off by now; only stopping the playing music needs a live manager.
    if (SoundManager* manager = SoundManager::Instance()) manager->StopAllMusic();
}

void SettingMusicSlot::Register(engine::TypeRegistry& r) {
    auto b = r.add<SettingMusicSlot>();
    AddFields(b);
}
