/*
 * Forwards each click handler to one cue of Qx_SoundUtils and keeps no state of its own.
 */
#include "kit/ui/Qx_ButtonSound.h"

#include "engine/core/TypeRegistry.h"
#include "kit/utils/Qx_SoundUtils.h"

void Qx_ButtonSound::OnSoundClickLow() {
    Qx_SoundUtils::ClickButtonLow();
}

void Qx_ButtonSound::OnSoundClickHigh() {
    Qx_SoundUtils::ClickButtonHigh();
}

void Qx_ButtonSound::OnSoundClickPurchase() {
    Qx_SoundUtils::ClickButtonPurchase();
}

// A click event is bound to these handlers from scene data, so a changed name here needs the same
// change there.
void Qx_ButtonSound::Register(engine::TypeRegistry& r) {
    r.add<Qx_ButtonSound>()
        .handler("OnSoundClickLow", &Qx_ButtonSound::OnSoundClickLow)
        .handler("OnSoundClickHigh", &Qx_ButtonSound::OnSoundClickHigh)
        .handler("OnSoundClickPurchase", &Qx_ButtonSound::OnSoundClickPurchase);
}
