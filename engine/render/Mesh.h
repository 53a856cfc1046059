#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/MeshData.h"

namespace engine {

/// A mesh ready to draw: its triangles in memory and, once drawn, on the GPU (uploaded again
/// after a context loss).
class Mesh {
public:
    Mesh(std::string name, MeshData data);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& name() const { return name_; }
    const MeshData& data() const { return data_; }
    float boundingRadius() const { return radius_; }
    /// The sphere that holds the mesh, for culling.
    const MeshData::Sphere& bounds() const { return bounds_; }
    int indexCount() const { return static_cast<int>(data_.indices.size()); }

    /// Coarser forms of this mesh for far away, finest first (see levelFor).
    void setLevels(std::vector<std::shared_ptr<const Mesh>> levels) { levels_ = std::move(levels); }
    std::size_t levelCount() const { return levels_.size(); }
    /// The form to draw `distance` metres away when the mesh's bounds are `radius` metres there:
    /// coarser level k from k * kLevelSpacing radii on, so a level is chosen by how large the mesh
    /// looks on the screen. A mesh larger than kLevelPartRadius (a stretch of forest, a long
    /// hedge) is made of parts about that size, and judged by them.
    const Mesh& levelFor(float distance, float radius) const;
    static constexpr float kLevelSpacing = 6.0f;
    static constexpr float kLevelPartRadius = 6.0f;

    /// Binds the vertex array (per-vertex attributes 0-2), uploading first when needed.
    void bind() const;

    /// Vertex attribute locations shared by every mesh shader.
    static constexpr int kPosition = 0;
    static constexpr int kNormal = 1;
    static constexpr int kUv = 2;

private:
    void upload() const;

    std::string name_;
    MeshData data_;
    float radius_ = 0.0f;
    MeshData::Sphere bounds_;
    std::vector<std::shared_ptr<const Mesh>> levels_;
    mutable unsigned vao_ = 0;
    mutable unsigned vbo_ = 0;
    mutable unsigned ibo_ = 0;
    mutable std::uint64_t generation_ = 0;
};

}  // namespace engine
