#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

/// Triangles a navigation mesh is built from. Each triangle carries its role: an area id
/// (0..15) where it is flat enough to walk on, or `kObstacle` where it only blocks.
class NavGeometry {
public:
    static constexpr std::uint8_t kObstacle = 0xFF;

    void addTriangles(const std::vector<glm::vec3>& vertices, const std::vector<std::uint32_t>& indices,
                      const glm::mat4& toWorld, std::uint8_t area);
    void addBox(const glm::vec3& halfExtents, const glm::mat4& toWorld, std::uint8_t area);
    void addSphere(float radius, const glm::mat4& toWorld, std::uint8_t area);
    /// Upright capsule of total `height` centred on the origin of `toWorld`.
    void addCapsule(float radius, float height, const glm::mat4& toWorld, std::uint8_t area);

    const std::vector<float>& vertices() const { return vertices_; }   ///< x, y, z per vertex
    const std::vector<int>& triangles() const { return triangles_; }   ///< three vertex indices each
    const std::vector<std::uint8_t>& areas() const { return areas_; }  ///< one per triangle
    std::size_t triangleCount() const { return areas_.size(); }
    bool empty() const { return areas_.empty(); }

private:
    std::vector<float> vertices_;
    std::vector<int> triangles_;
    std::vector<std::uint8_t> areas_;
};

}  // namespace engine
