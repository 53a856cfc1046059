/*
 * Gathers boxes, spheres, capsules and raw meshes as world-space triangles, the input of
 * NavMesh::build(). Every shape ends in addTriangles(), which keeps the arrays in step: three
 * floats per vertex, and three indices with one area per triangle.
 */
#include "engine/navigation/NavGeometry.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

void NavGeometry::addTriangles(const std::vector<glm::vec3>& vertices,
                               const std::vector<std::uint32_t>& indices, const glm::mat4& toWorld,
                               std::uint8_t area) {
    // Incoming indices count from their own list. After a box with 8 vertices the base is 8, so
    // index 2 becomes 10.
    const int base = int(vertices_.size() / 3);
    for (const glm::vec3& v : vertices) {
        const glm::vec4 w = toWorld * glm::vec4(v, 1.0f);
        vertices_.insert(vertices_.end(), {w.x, w.y, w.z});
    }
    // One or two leftover indices are ignored. A triangle with an index out of range is dropped
    // together with its area, so the areas still line up with the triangles.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
            indices[i + 2] >= vertices.size())
            continue;
        triangles_.insert(triangles_.end(),
                          {base + int(indices[i]), base + int(indices[i + 1]), base + int(indices[i + 2])});
        areas_.push_back(area);
    }
}

void NavGeometry::addBox(const glm::vec3& h, const glm::mat4& toWorld, std::uint8_t area) {
    const std::vector<glm::vec3> v = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z},
                                      {-h.x, h.y, -h.z},  {-h.x, -h.y, h.z}, {h.x, -h.y, h.z},
                                      {h.x, h.y, h.z},    {-h.x, h.y, h.z}};
    // Counter-clockwise seen from outside.
    const std::vector<std::uint32_t> i = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                          3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};
    addTriangles(v, i, toWorld, area);
}

namespace {

// A latitude/longitude sphere whose upper and lower halves are pulled apart by `stretch`.
void roundShape(NavGeometry& g, float radius, float stretch, const glm::mat4& toWorld, std::uint8_t area) {
    // Seven rows of 12 points make 84 vertices and 144 triangles. The first and last rows shrink
    // to the poles.
    constexpr int kRings = 6, kSegments = 12;
    std::vector<glm::vec3> v;
    std::vector<std::uint32_t> idx;
    for (int r = 0; r <= kRings; ++r) {
        const float phi = glm::pi<float>() * float(r) / kRings;
        // The equator row counts as upper half, so the band below it forms the straight side. With
        // radius 0.5 and stretch 0.5 the top is at 1, the equator at 0.5, the next row at -0.75
        // and the bottom at -1.
        const float y = std::cos(phi) * radius + (r <= kRings / 2 ? stretch : -stretch);
        const float ring = std::sin(phi) * radius;
        for (int s = 0; s < kSegments; ++s) {
            const float th = glm::two_pi<float>() * float(s) / kSegments;
            v.emplace_back(std::cos(th) * ring, y, std::sin(th) * ring);
        }
    }
    for (int r = 0; r < kRings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            const std::uint32_t a = std::uint32_t(r * kSegments + s);
            // The modulo closes the ring: segment 11 joins up with point 0.
            const std::uint32_t b = std::uint32_t(r * kSegments + (s + 1) % kSegments);
            const std::uint32_t c = a + kSegments, d = b + kSegments;
            // This winding turns the normals outward, which the slope test in NavMesh needs to
            // tell a top from an underside.
            idx.insert(idx.end(), {a, b, c, b, d, c});
        }
    g.addTriangles(v, idx, toWorld, area);
}

}  // namespace

void NavGeometry::addSphere(float radius, const glm::mat4& toWorld, std::uint8_t area) {
    roundShape(*this, radius, 0.0f, toWorld, area);
}

void NavGeometry::addCapsule(float radius, float height, const glm::mat4& toWorld, std::uint8_t area) {
    // The stretch is half the straight part: height 2 and radius 0.5 give 0.5. A height below
    // twice the radius gives a plain sphere, taller than asked for.
    roundShape(*this, radius, std::max(0.0f, height * 0.5f - radius), toWorld, area);
}

}  // namespace engine
