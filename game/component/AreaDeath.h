#pragma once
#include "kit/base/MonoBase.h"

namespace engine {
class Collider;
class TypeRegistry;
}  // namespace engine

/// A kill volume: the player entering its trigger dies at once, shield or not.
class AreaDeath : public Brasko::MonoBase {
public:
    NR_COMPONENT(AreaDeath);

    void OnTriggerEnter(engine::Collider& other) override;

    static void Register(engine::TypeRegistry& r);
};
