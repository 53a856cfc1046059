#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// An upright capsule (along the object's Y axis); `height` includes both caps.
class CapsuleCollider : public Collider {
public:
    NR_COMPONENT(CapsuleCollider);
    float radius = 0.5f;
    float height = 2.0f;

    PhysicsShape shape(const Vec3& scale) const override;
    Vec4 shapeFields() const override { return Vec4(radius, height, 0.0f, 0.0f); }
    static void Register(TypeRegistry& r);
};

}  // namespace engine
