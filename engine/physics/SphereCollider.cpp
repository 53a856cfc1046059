/*
 * Builds the physics sphere from the radius and scale, and registers the radius after the
 * inherited collider fields.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

PhysicsShape SphereCollider::shape(const Vec3& scale) const {
    const Vec3 a = glm::abs(scale);
    PhysicsShape s;
    s.kind = PhysicsShape::Kind::Sphere;
    // Radius 0.5 at scale (1, -3, 2) gives 1.5.
    s.radius = radius * std::max({a.x, a.y, a.z});
    return s;
}

void SphereCollider::Register(TypeRegistry& r) {
    auto b = r.add<SphereCollider>();
    if (const ComponentType* base = r.find(Collider::kTypeName)) b.inherit(*base);
    b.field("radius", &SphereCollider::radius);
}

}  // namespace engine
