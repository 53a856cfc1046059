#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class PhysicsSystem;

/// A burst of ray queries on the physics of the current world that all stay inside one box, and
/// between which the caller moves and changes nothing. The bodies whose bounds reach into the box
/// are looked up once, and each ray is tried on those alone, by the same tests a ray query makes:
/// every answer is the ray query's. A ray from well outside a box through its core needs no test.
class RaysInBox {
public:
    RaysInBox(const Vec3& lo, const Vec3& hi, std::uint32_t layerMask);
    ~RaysInBox();
    RaysInBox(const RaysInBox&) = delete;
    RaysInBox& operator=(const RaysInBox&) = delete;

    /// Whether no body reaches into the box: then no ray inside it meets anything.
    bool empty() const { return bodies_.empty(); }
    /// Whether `Physics::raycast(origin, direction, length, layerMask)` finds a hit nearer than
    /// `within`; the ray stays inside the box.
    bool hitsNearer(const Vec3& origin, const Vec3& direction, float length, float within) const;

private:
    PhysicsSystem* system_;
    std::vector<PhysicsWorld::BodyInBox> bodies_;
};

}  // namespace engine
