/*
 * Holds a triangle mesh and hands it to physics with the scale baked into each vertex; negative
 * scales mirror it.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void MeshCollider::setMesh(std::vector<Vec3> v, std::vector<int> i) {
    vertices = std::move(v);
    indices = std::move(i);
    // Needed because shapeFields holds only counts: new vertices in equal number would look
    // unchanged.
    refresh();
}

PhysicsShape MeshCollider::shape(const Vec3& scale) const {
    PhysicsShape s;
    s.kind = PhysicsShape::Kind::Mesh;
    s.vertices.reserve(vertices.size());
    for (const Vec3& v : vertices) s.vertices.push_back(v * scale);
    s.indices.reserve(indices.size());
    // Every negative index becomes the largest unsigned value.
    for (int i : indices) s.indices.push_back(i < 0 ? ~0u : std::uint32_t(i));
    return s;
}

void MeshCollider::Register(TypeRegistry& r) {
    auto b = r.add<MeshCollider>();
    if (const ComponentType* base = r.find(Collider::kTypeName)) b.inherit(*base);
    b.field("vertices", &MeshCollider::vertices).field("indices", &MeshCollider::indices);
}

}  // namespace engine
