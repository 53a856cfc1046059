/*
 * Turns each cue into one manager call and one callback call with the same clip name. The callback
 * stands outside the manager test, so listeners hear of a cue even with no manager loaded. The two
 * tracks go through PlayMusic, the four effects through PlaySound.
 */
#include "game/utils/SoundUtils.h"

#include "kit/manager/SoundManager.h"

using Brasko::SoundManager;

void SoundUtils::HomeMusic() {
    if (SoundManager* m = SoundManager::Instance()) m->PlayMusic("mfx_menu");
    CueCallback.Invoke("mfx_menu");
}

void SoundUtils::GamePlay() {
    if (SoundManager* m = SoundManager::Instance()) m->PlayMusic("mfx_music_game");
    CueCallback.Invoke("mfx_music_game");
}

void SoundUtils::Claim() {
    if (SoundManager* m = SoundManager::Instance()) m->PlaySound("sfx_claim");
    CueCallback.Invoke("sfx_claim");
}

void SoundUtils::Scp() {
    if (SoundManager* m = SoundManager::Instance()) m->PlaySound("sfx_scp");
    CueCallback.Invoke("sfx_scp");
}

void SoundUtils::Kill() {
    if (SoundManager* m = SoundManager::Instance()) m->PlaySound("sfx_kill");
    CueCallback.Invoke("sfx_kill");
}

void SoundUtils::ScpDie() {
    if (SoundManager* m = SoundManager::Instance()) m->PlaySound("sfx_scp_die");
    CueCallback.Invoke("sfx_scp_die");
}
