/*
 * Scales a capsule while keeping it round: radius takes the larger horizontal scale, height the
 * vertical one. At scale (2, 1, -3), radius 0.5 becomes 1.5 and height 2 stays 2.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

PhysicsShape CapsuleCollider::shape(const Vec3& scale) const {
    const Vec3 a = glm::abs(scale);
    PhysicsShape s;
    s.kind = PhysicsShape::Kind::Capsule;
    s.radius = radius * std::max(a.x, a.z);
    s.height = height * a.y;
    return s;
}

void CapsuleCollider::Register(TypeRegistry& r) {
    auto b = r.add<CapsuleCollider>();
    if (const ComponentType* base = r.find(Collider::kTypeName)) b.inherit(*base);
    b.field("radius", &CapsuleCollider::radius).field("height", &CapsuleCollider::height);
}

}  // namespace engine
