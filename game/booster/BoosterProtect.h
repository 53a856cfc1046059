#pragma once
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// The protection shield for its time, for a rewarded ad.
class BoosterProtect : public Brasko::MonoBase {
public:
    NR_COMPONENT(BoosterProtect);

    /// Asks for the rewarded ad; the reward with this booster's id applies it.
    void OnClick();

    static void Register(engine::TypeRegistry& r);
};
