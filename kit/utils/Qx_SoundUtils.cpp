/*
 * Plays each interface cue as a named clip through the sound manager's instance, reading the
 * volume at that moment, so a later volume change applies to the next cue.
 */
#include "kit/utils/Qx_SoundUtils.h"

#include <string_view>

#include "kit/manager/SoundManager.h"

namespace {

void play(std::string_view clip) {
    if (Brasko::SoundManager* m = Brasko::SoundManager::Instance()) m->PlaySound(clip, m->volume);
}

}  // namespace

void Qx_SoundUtils::Open() {
    play("sfx_open");
}
void Qx_SoundUtils::Close() {
    play("sfx_close");
}
void Qx_SoundUtils::ClickButtonLow() {
    play("sfx_button_low");
}
void Qx_SoundUtils::ClickButtonHigh() {
    play("sfx_button_high");
}
void Qx_SoundUtils::ClickButtonPurchase() {
    play("sfx_purchase");
}
