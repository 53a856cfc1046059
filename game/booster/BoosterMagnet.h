#pragma once
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// The item magnet for the rest of the run, for a rewarded ad.
class BoosterMagnet : public Brasko::MonoBase {
public:
    NR_COMPONENT(BoosterMagnet);

    /// Its action on the keys and the controller asks as the button does.
    void Update() override;
    /// Asks for the rewarded ad; the reward with this booster's id applies it.
    void OnClick();

    static void Register(engine::TypeRegistry& r);
};
