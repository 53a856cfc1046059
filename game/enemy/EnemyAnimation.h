#pragma once
#include "engine/core/Handle.h"
#include "game/context/GameEnum.h"
#include "kit/base/MonoBase.h"

namespace engine {
class Animator;
class TypeRegistry;
}  // namespace engine

/// Drives the animation controller of a monster's figure by the names of
/// `GameEnum::EnemyAnimation` ("Idle", "Run", "Attack", "Die").
class EnemyAnimation : public Brasko::MonoBase {
public:
    NR_COMPONENT(EnemyAnimation);

    /// Play `EnemyAnim` as soon as the component is enabled.
    bool IsAwake = false;
    GameEnum::EnemyAnimation EnemyAnim = GameEnum::EnemyAnimation::Idle;

    void OnEnable() override;

    /// Plays the controller state named after `anm`.
    void Play(GameEnum::EnemyAnimation anm);
    /// Fires the controller trigger named after `anm`.
    void SetTrigger(GameEnum::EnemyAnimation anm);

    static void Register(engine::TypeRegistry& r);

private:
    engine::Ref<engine::Animator> _anim;
};
