#pragma once
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// The protection shield for its time, for a rewarded ad.
class BoosterProtect : public Brasko::MonoBase {
public:
    NR_COMPONENT(BoosterProtect);

    /// Its action on the keys and the controller asks as the button does.
    void Update() override;
    /// Asks for the rewarded ad; the reward with this booster's id applies it.
    void OnClick();

    static void Register(engine::TypeRegistry& r);
};
