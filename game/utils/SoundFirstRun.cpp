/*
 * Appends a hook to the save store's first-run list that switches music and sound on.
 */
#include "game/utils/SoundFirstRun.h"

#include "game/saved/KeloSave.h"
#include "kit/manager/SoundManager.h"

void connectSoundToFirstRun() {
    KeloSave::FirstRunHooks.push_back([] {
        Brasko::SoundManager::MusicOn();
        Brasko::SoundManager::SoundOn();
    });
}
