/*
 * A collision box stored as full edge lengths; the cached-field vector carries them unscaled, so
 * resizing shows there.
 */
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    NR_COMPONENT(BoxCollider);
    Vec3 size{1.0f};

    PhysicsShape shape(const Vec3& scale) const override;
    Vec4 shapeFields() const override { return Vec4(size, 0.0f); }
    static void Register(TypeRegistry& r);
};

}  // namespace engine
