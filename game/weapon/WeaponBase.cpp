/*
 * Picks the animation state name for weapons, attacking before moving, and registers the map id
 * and attack flag as fields.
 */
#include "game/weapon/WeaponBase.h"

#include "engine/core/TypeRegistry.h"
#include "game/player/P_Controller.h"

const char* WeaponBase::AnimationState(bool shooting) {
    if (shooting) return "Attack";
    return P_Controller::Instance().IsMoving() ? "Run" : "Idle";
}

void WeaponBase::Register(engine::TypeRegistry& r) {
    r.add<WeaponBase>().field("MapId", &WeaponBase::MapId).field("isShoot", &WeaponBase::isShoot);
}
