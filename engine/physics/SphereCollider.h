#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    NR_COMPONENT(SphereCollider);
    float radius = 0.5f;

    /// The largest axis of the scale scales the radius.
    PhysicsShape shape(const Vec3& scale) const override;
    Vec4 shapeFields() const override { return Vec4(radius, 0.0f, 0.0f, 0.0f); }
    static void Register(TypeRegistry& r);
};

}  // namespace engine
