#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class TypeRegistry;

class PhysicsSystem;

/// Queries on the physics of the current world (empty where the world has none).
class Physics {
public:
    /// While it lives, the queries made take the colliders of each layer as the first of them on
    /// that layer found them: for a burst of queries between which the caller moves and changes
    /// nothing, which then costs one look at the colliders instead of one per query.
    class QueryBurst {
    public:
        QueryBurst();
        ~QueryBurst();
        QueryBurst(const QueryBurst&) = delete;
        QueryBurst& operator=(const QueryBurst&) = delete;

    private:
        PhysicsSystem* system_;
    };

    /// Every collision volume that touches the sphere (an object with two volumes comes twice).
    static std::vector<Collider*> overlapSphere(const Vec3& centre, float radius,
                                                std::uint32_t layerMask = ~0u, bool includeTriggers = true);
    /// Every hit along the ray, nearest first.
    static std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                              std::uint32_t layerMask = ~0u, bool includeTriggers = false);
    static std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                             std::uint32_t layerMask = ~0u, bool includeTriggers = false);
};

/// Registers the physics and character components.
void registerPhysicsComponents(TypeRegistry& r);

}  // namespace engine
