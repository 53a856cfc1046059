#pragma once
#include "engine/core/Handle.h"
#include "game/weapon/WeaponBase.h"

namespace engine {
class Animator;
class TypeRegistry;
}  // namespace engine

/// The bare hand: it only animates.
class Hand : public WeaponBase {
public:
    NR_COMPONENT(Hand);

    engine::Ref<engine::Animator> Anim;

    void Update() override;

    static void Register(engine::TypeRegistry& r);
};
