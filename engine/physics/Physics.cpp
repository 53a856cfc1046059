/*
 * Forwards static physics queries to the PhysicsSystem of whichever world is current at the moment
 * of the call. Each query looks that system up afresh and answers with an empty result when there
 * is no world or no system, so callers need no check of their own. A QueryBurst instead looks it
 * up once and keeps the pointer for its lifetime. The last function hands the component types to a
 * registry.
 */
#include "engine/physics/Physics.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMovement.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RayQuery.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

PhysicsSystem* current() {
    World* w = World::current();
    return w ? PhysicsSystem::of(*w) : nullptr;
}

}  // namespace

// The system is remembered rather than looked up again in the destructor, so the hold is released
// on the system that took it even if another world has become current. That system must outlive
// the burst.
Physics::QueryBurst::QueryBurst() : system_(current()) {
    if (system_) system_->holdPoses();
}

Physics::QueryBurst::~QueryBurst() {
    if (system_) system_->releasePoses();
}

std::vector<Collider*> Physics::overlapSphere(const Vec3& centre, float radius, std::uint32_t layerMask,
                                              bool includeTriggers) {
    PhysicsSystem* p = current();
    return p ? p->overlapSphere(centre, radius, layerMask, includeTriggers) : std::vector<Collider*>{};
}

std::vector<RaycastHit> Physics::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, bool includeTriggers) {
    PhysicsSystem* p = current();
    return p ? p->raycastAll(origin, direction, maxDistance, layerMask, includeTriggers)
             : std::vector<RaycastHit>{};
}

std::optional<RaycastHit> Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           std::uint32_t layerMask, bool includeTriggers) {
    PhysicsSystem* p = current();
    return p ? p->raycast(origin, direction, maxDistance, layerMask, includeTriggers) : std::nullopt;
}

void registerPhysicsComponents(TypeRegistry& r) {
    Collider::Register(r);
    BoxCollider::Register(r);
    SphereCollider::Register(r);
    CapsuleCollider::Register(r);
    MeshCollider::Register(r);
    Rigidbody::Register(r);
    RayQuery::Register(r);
    CharacterMovement::Register(r);
    FirstPersonCharacter::Register(r);
}

}  // namespace engine
