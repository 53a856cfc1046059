/*
 * Ties a collider's lifetime to the physics system: enabling adds it, disabling removes it, and a
 * refresh asks for a rebuild in between. The fields registered here are the ones the concrete
 * collider types inherit.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
    Rigidbody* rb = gameObject().getComponent<Rigidbody>();
    if (!rb || !rb->isActiveAndEnabled()) return nullptr;
    // The body must also name this collider as its own, so a second collider on the object gets
    // null.
    return rb->collider() == this ? rb : nullptr;
}

Vec3 Collider::worldCenter() const {
    return transform().transformPoint(center);
}

// Does nothing while the collider is disabled or the world has no physics system.
void Collider::refresh() {
    if (PhysicsSystem* p = PhysicsSystem::of(world()); p && isActiveAndEnabled()) p->rebuildCollider(*this);
}

void Collider::onEnable() {
    if (PhysicsSystem* p = PhysicsSystem::of(world())) p->addCollider(*this);
}

void Collider::onDisable() {
    if (PhysicsSystem* p = PhysicsSystem::of(world())) p->removeCollider(*this);
}

void Collider::Register(TypeRegistry& r) {
    r.add<Collider>()
        .field("isTrigger", &Collider::isTrigger)
        .field("center", &Collider::center)
        .field("navigation", &Collider::navigation)
        .field("navArea", &Collider::navArea)
        .field("surface", &Collider::surface);
}

}  // namespace engine
