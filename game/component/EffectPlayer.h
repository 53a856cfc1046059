#pragma once
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// Plays the particle effects of its object and its children each time the object is switched
/// on, so a pooled effect plays again every time the pool hands it out.
class EffectPlayer : public Brasko::MonoBase {
public:
    NR_COMPONENT(EffectPlayer);

    void OnEnable() override;

    static void Register(engine::TypeRegistry& r);
};
