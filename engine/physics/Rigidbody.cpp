/*
 * Passes forces and velocities on to the simulated body, which belongs to the object's first
 * active collider and not to this component. Calls that come before that body exists are kept in
 * the pending fields. Enabling, disabling or changing the settings works by refreshing the
 * collider.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

Collider* Rigidbody::collider() const {
    // Looked up anew on each call, so enabling or disabling a collider can change which one this
    // body moves.
    for (Collider* c : gameObject().getComponents<Collider>())
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

bool Rigidbody::checkFinite(const Vec3& v, const char* what) const {
    if (isFinite(v)) return true;
    log::error("[physics] '{}': {} ignored: it is not finite", gameObject().path(), what);
    return false;
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (!checkFinite(force, "force")) return;
    Collider* c = collider();
    PhysicsSystem* p = PhysicsSystem::of(world());
    // The body must also be attached to this very component; otherwise the force is kept below and
    // not given to a body under another rigidbody.
    if (c && p && c->hasBody() && c->attachedRigidbody() == this) {
        p->bullet().addForce(c->body(), force, mode);
        return;
    }
    // No body yet: keep momentum changes for when it is made (a continuous force has no effect).
    if (mode == ForceMode::Impulse) pendingImpulse_ += force;
    // Stored as an impulse so that both modes add up in one field: a change of 3 at mass 2 adds 6.
    // The mass used is the one at the time of the call.
    if (mode == ForceMode::VelocityChange) pendingImpulse_ += force * mass;
}

Vec3 Rigidbody::velocity() const {
    Collider* c = collider();
    PhysicsSystem* p = PhysicsSystem::of(world());
    if (c && p && c->hasBody()) return p->bullet().linearVelocity(c->body());
    return hasPendingVelocity_ ? pendingVelocity_ : Vec3(0.0f);
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (!checkFinite(v, "velocity")) return;
    Collider* c = collider();
    PhysicsSystem* p = PhysicsSystem::of(world());
    if (c && p && c->hasBody() && c->attachedRigidbody() == this) {
        p->bullet().setLinearVelocity(c->body(), v);
        return;
    }
    // A later call replaces the stored velocity, while pending impulses add up.
    pendingVelocity_ = v;
    hasPendingVelocity_ = true;
}

Vec3 Rigidbody::angularVelocity() const {
    Collider* c = collider();
    PhysicsSystem* p = PhysicsSystem::of(world());
    return c && p && c->hasBody() ? p->bullet().angularVelocity(c->body()) : Vec3(0.0f);
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!checkFinite(w, "angular velocity")) return;
    Collider* c = collider();
    PhysicsSystem* p = PhysicsSystem::of(world());
    if (c && p && c->hasBody()) p->bullet().setAngularVelocity(c->body(), w);
}

void Rigidbody::refresh() {
    if (Collider* c = collider()) c->refresh();
}

void Rigidbody::onEnable() {
    if (Collider* c = collider()) c->refresh();
}

void Rigidbody::onDisable() {
    // When the whole object goes, its colliders go too: nothing to hand back.
    if (!gameObject().activeInHierarchy() || gameObject().isDestroyRequested()) return;
    // The object stays and just this component goes, so the collider has to be refreshed to match.
    if (Collider* c = collider()) c->refresh();
}

void Rigidbody::Register(TypeRegistry& r) {
    r.add<Rigidbody>()
        .field("mass", &Rigidbody::mass)
        .field("drag", &Rigidbody::drag)
        .field("angularDrag", &Rigidbody::angularDrag)
        .field("useGravity", &Rigidbody::useGravity)
        .field("isKinematic", &Rigidbody::isKinematic);
}

}  // namespace engine
