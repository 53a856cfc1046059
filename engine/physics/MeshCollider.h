#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

/// A static triangle mesh (it cannot be driven by a Rigidbody).
class MeshCollider : public Collider {
public:
    NR_COMPONENT(MeshCollider);
    std::vector<Vec3> vertices;
    std::vector<int> indices;  ///< three per triangle

    /// Replaces the triangles and rebuilds the body.
    void setMesh(std::vector<Vec3> vertices, std::vector<int> indices);
    PhysicsShape shape(const Vec3& scale) const override;
    Vec4 shapeFields() const override {
        return Vec4(float(vertices.size()), float(indices.size()), 0.0f, 0.0f);
    }
    static void Register(TypeRegistry& r);
};

}  // namespace engine
