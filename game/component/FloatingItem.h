#pragma once
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// Makes a pickup easy to spot: bobs its object up and down about where it was created and
/// turns it about its up axis, on game time.
class FloatingItem : public Brasko::MonoBase {
public:
    NR_COMPONENT(FloatingItem);

    /// Half the height of the bob, world units.
    float BobHeight = 0.15f;
    /// Bobs per second.
    float BobSpeed = 0.5f;
    /// Degrees per second.
    float TurnSpeed = 45.0f;

    void Update() override;

    static void Register(engine::TypeRegistry& r);

private:
    float _phase = 0.0f;
};
