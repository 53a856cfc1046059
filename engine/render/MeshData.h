#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Triangles in memory: positions, normals and texture coordinates per vertex, three indices
/// per triangle (counter-clockwise seen from outside). Built in code, by the generators below,
/// or read from a mesh file (see MeshFile).
struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;

    std::size_t vertexCount() const { return positions.size(); }
    /// Appends another mesh transformed by `m` (normals by its inverse transpose).
    void append(const MeshData& other, const glm::mat4& m = glm::mat4(1.0f));
    /// Flat normals for meshes given without them.
    void computeNormals();
    /// Radius of the sphere around the origin that holds every vertex.
    float boundingRadius() const;
    /// A sphere that holds every vertex, about the middle of their box.
    struct Sphere {
        glm::vec3 centre{0.0f};
        float radius = 0.0f;
    };
    Sphere boundingSphere() const;
    /// Empty when sound, else what is wrong (index out of range, size mismatch...).
    std::string validate() const;
};

/// Generated primitives, centred on the origin, Y up; sizes in metres.
namespace primitives {
MeshData box(glm::vec3 size = glm::vec3(1.0f));
MeshData plane(float width = 1.0f, float depth = 1.0f, int tiles = 1);
MeshData sphere(float radius = 0.5f, int segments = 24, int rings = 16);
MeshData cylinder(float radius = 0.5f, float height = 1.0f, int segments = 24);
/// Height is the full height including the two half-sphere caps.
MeshData capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
/// A wedge rising along -Z from the front edge (height 0) to the back edge (full height).
MeshData ramp(glm::vec3 size = glm::vec3(1.0f));
/// By name: "box", "plane", "sphere", "cylinder", "capsule", "ramp" at unit size.
std::optional<MeshData> byName(const std::string& name);
}  // namespace primitives

}  // namespace engine
