/*
 * Passes the name of an enum value to the object's Animator, so those names must match the
 * controller's states and triggers.
 */
#include "game/enemy/EnemyAnimation.h"

#include "engine/animation/Animator.h"
#include "engine/core/TypeRegistry.h"

void EnemyAnimation::OnEnable() {
    MonoBase::OnEnable();
    // Must come before Play, which does nothing while this handle is empty.
    _anim = gameObject().getComponent<engine::Animator>();
    if (IsAwake) Play(EnemyAnim);
}

void EnemyAnimation::Play(GameEnum::EnemyAnimation anm) {
    if (engine::Animator* a = _anim.get()) a->play(GameEnum::Name(anm));
}

void EnemyAnimation::SetTrigger(GameEnum::EnemyAnimation anm) {
    if (engine::Animator* a = _anim.get()) a->setTrigger(GameEnum::Name(anm));
}

void EnemyAnimation::Register(engine::TypeRegistry& r) {
    r.add<EnemyAnimation>()
        .field("IsAwake", &EnemyAnimation::IsAwake)
        .field("EnemyAnim", &EnemyAnimation::EnemyAnim);
}
