#pragma once
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// An item's attraction: once caught by the player's magnet it flies straight to the player's
/// target point, whatever is in the way, until it is collected.
class Magnet : public Brasko::MonoBase {
public:
    NR_COMPONENT(Magnet);

    /// World units per second.
    float SpeedFly = 15.0f;
    /// Set once the player's magnet has caught the item; never cleared.
    bool IsMagnet = false;

    void Update() override;

    static void Register(engine::TypeRegistry& r);
};
