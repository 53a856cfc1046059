#pragma once
#include "kit/base/MonoBase.h"

namespace engine {
class Collider;
class TypeRegistry;
}  // namespace engine

/// An energy item: touched by the player it counts towards the Chase win, flashes the claim
/// effect and sound, and switches itself off.
class Energy : public Brasko::MonoBase {
public:
    NR_COMPONENT(Energy);

    void OnTriggerEnter(engine::Collider& other) override;

    static void Register(engine::TypeRegistry& r);
};
