/*
 * Turns a box collider's full edge lengths into scaled half extents: size 2 at scale -3 gives 3,
 * since the sign is dropped.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

PhysicsShape BoxCollider::shape(const Vec3& scale) const {
    PhysicsShape s;
    s.kind = PhysicsShape::Kind::Box;
    s.halfExtents = size * glm::abs(scale) * 0.5f;
    return s;
}

void BoxCollider::Register(TypeRegistry& r) {
    auto b = r.add<BoxCollider>();
    if (const ComponentType* base = r.find(Collider::kTypeName)) b.inherit(*base);
    b.field("size", &BoxCollider::size);
}

}  // namespace engine
