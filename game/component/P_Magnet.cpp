/*
 * After ActiveMagnet sets the flag, each update marks the items in reach, and Magnet::Update on
 * each item then does the flying.
 */
#include "game/component/P_Magnet.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/component/Magnet.h"

void P_Magnet::ActiveMagnet() {
    _isMagnet = true;
    if (engine::GameObject* effect = MagnetEffect.get()) effect->setActive(true);
}

void P_Magnet::Update() {
    if (!_isMagnet) return;
    const engine::Vec3 here = transform().position();
    // Colliders without a Magnet on their own object are ignored. Marking an item again changes
    // nothing, and one that leaves the sphere stays caught.
    for (engine::Collider* c : engine::Physics::overlapSphere(here, Radius, static_cast<std::uint32_t>(Mask)))
        if (Magnet* m = c->gameObject().getComponent<Magnet>()) m->IsMagnet = true;
    if (engine::GameObject* effect = MagnetEffect.get()) effect->transform().setPosition(here);
}

void P_Magnet::Register(engine::TypeRegistry& r) {
    r.add<P_Magnet>()
        .field("Radius", &P_Magnet::Radius)
        .field("Mask", &P_Magnet::Mask)
        .field("MagnetEffect", &P_Magnet::MagnetEffect)
        .handler("ActiveMagnet", &P_Magnet::ActiveMagnet);
}
