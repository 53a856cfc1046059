#pragma once
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// Click sounds a button's click event is bound to in scene data; each plays one of the kit's
/// interface cues, so they obey the player's sound switch.
class Qx_ButtonSound : public Brasko::MonoBase {
public:
    NR_COMPONENT(Qx_ButtonSound);

    /// The soft low click.
    void OnSoundClickLow();
    /// The bright high click.
    void OnSoundClickHigh();
    void OnSoundClickPurchase();

    static void Register(engine::TypeRegistry& r);
};
