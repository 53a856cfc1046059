/*
 * Asks the animator on every update for the state that isShoot selects, and registers the hand's
 * fields.
 */
#include "game/weapon/Hand.h"

#include "engine/animation/Animator.h"
#include "engine/core/TypeRegistry.h"

void Hand::Update() {
    if (engine::Animator* anim = Anim.get()) anim->play(AnimationState(isShoot));
}

void Hand::Register(engine::TypeRegistry& r) {
    r.add<Hand>().field("MapId", &Hand::MapId).field("isShoot", &Hand::isShoot).field("Anim", &Hand::Anim);
}
