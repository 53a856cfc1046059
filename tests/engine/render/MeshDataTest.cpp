#include "engine/render/MeshData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

// Encloses the volume: every edge is shared by exactly two triangles running opposite ways.
bool closed(const MeshData& m) {
    // Vertices are split at hard edges, so weld by position first.
    auto key = [&](std::uint32_t i) {
        const glm::vec3 p = glm::round(m.positions[i] * 1000.0f);
        return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + "," + std::to_string(int(p.z));
    };
    std::map<std::pair<std::string, std::string>, int> edges;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
        for (int e = 0; e < 3; ++e) {
            const std::string a = key(m.indices[t + e]), b = key(m.indices[t + (e + 1) % 3]);
            if (a != b) ++edges[{a, b}];
        }
    }
    for (const auto& [edge, count] : edges) {
        if (count != 1 || edges.count({edge.second, edge.first}) == 0) return false;
    }
    return true;
}

TEST(Primitives, AreSoundClosedAndFaceOutwards) {
    struct Case {
        const char* name;
        MeshData mesh;
        glm::vec3 half;  // half extents of the bounding box
        bool closed;
    };
    const std::vector<Case> cases = {
        {"box", primitives::box({2, 1, 4}), {1, 0.5f, 2}, true},
        {"plane", primitives::plane(4, 2), {2, 0, 1}, false},
        {"sphere", primitives::sphere(0.5f), {0.5f, 0.5f, 0.5f}, true},
        {"cylinder", primitives::cylinder(0.5f, 2), {0.5f, 1, 0.5f}, true},
        {"capsule", primitives::capsule(0.5f, 2), {0.5f, 1, 0.5f}, true},
        {"ramp", primitives::ramp({1, 1, 2}), {0.5f, 0.5f, 1}, true},
    };
    for (const Case& c : cases) {
        const MeshData& m = c.mesh;
        EXPECT_EQ(m.validate(), "") << c.name;
        EXPECT_EQ(m.normals.size(), m.positions.size()) << c.name;
        EXPECT_EQ(m.uvs.size(), m.positions.size()) << c.name;
        glm::vec3 lo(1e9f), hi(-1e9f);
        for (const glm::vec3& p : m.positions) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        EXPECT_LT(glm::length(hi - c.half), 1e-4f) << c.name;
        EXPECT_LT(glm::length(lo + c.half), 1e-4f) << c.name;
        EXPECT_EQ(closed(m), c.closed) << c.name;
        // Winding agrees with the stored normals, and (all are convex) points away from the centre.
        for (std::size_t t = 0; t < m.indices.size(); t += 3) {
            const glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]],
                            d = m.positions[m.indices[t + 2]];
            const glm::vec3 face = glm::cross(b - a, d - a);
            if (glm::length(face) < 1e-9f) continue;  // the poles of a sphere
            const glm::vec3 centre = (a + b + d) / 3.0f;
            EXPECT_GT(glm::dot(face, m.normals[m.indices[t]]), 0.0f) << c.name << " triangle " << t / 3;
            if (c.closed) {
                EXPECT_GT(glm::dot(face, centre), -1e-6f) << c.name << " triangle " << t / 3;
            }
        }
    }
    EXPECT_FALSE(primitives::byName("teapot"));
    EXPECT_TRUE(primitives::byName("ramp"));
}

TEST(MeshData, AppendTransformsPositionsAndNormals) {
    MeshData m = primitives::plane(1, 1);
    m.append(primitives::plane(1, 1),
             glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 0, 1, 0), glm::vec4(0, -1, 0, 0),
                       glm::vec4(5, 0, 0, 1)));  // turned to face +Z, moved
    ASSERT_EQ(m.positions.size(), 8u);
    EXPECT_EQ(m.indices[6], 4u);
    EXPECT_NEAR(m.normals[4].z, 1.0f, 1e-6f);
    EXPECT_NEAR(m.positions[4].x, 4.5f, 1e-6f);
}

// Culling needs the sphere about the mesh's own middle: a piece built away from its origin (a
// stretch of forest, a building's trim) would otherwise count as reaching the camera from afar.
TEST(MeshData, TheBoundingSphereSitsOnTheMiddleOfTheVertices) {
    MeshData m = primitives::box(glm::vec3(2.0f));
    for (glm::vec3& p : m.positions) p += glm::vec3(20.0f, 1.0f, 0.0f);
    const MeshData::Sphere s = m.boundingSphere();
    EXPECT_NEAR(glm::distance(s.centre, glm::vec3(20.0f, 1.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_NEAR(s.radius, std::sqrt(3.0f), 1e-5f);
    EXPECT_GT(m.boundingRadius(), 20.0f);
}

// A coarser level is drawn from k * kLevelSpacing bounding radii away on, the coarsest beyond.
TEST(MeshLevels, AreChosenByHowLargeTheMeshLooks) {
    auto coarse = [](const char* name) { return std::make_shared<const Mesh>(name, primitives::box()); };
    Mesh fine("fine", primitives::sphere());
    fine.setLevels({coarse("half"), coarse("quarter")});
    const float r = 2.0f, step = Mesh::kLevelSpacing * r;
    const struct {
        float distance;
        const char* expected;
    } cases[] = {{0.0f, "fine"},         {step * 0.99f, "fine"},    {step * 1.01f, "half"},
                 {step * 1.99f, "half"}, {step * 2.01f, "quarter"}, {step * 50.0f, "quarter"},
                 {-1.0f, "fine"}};
    for (const auto& c : cases) EXPECT_EQ(fine.levelFor(c.distance, r).name(), c.expected) << c.distance;
    // A stretch of forest far larger than its trees is judged by the size of a tree.
    const float part = Mesh::kLevelSpacing * Mesh::kLevelPartRadius;
    EXPECT_EQ(fine.levelFor(part * 0.99f, 40.0f).name(), "fine");
    EXPECT_EQ(fine.levelFor(part * 1.01f, 40.0f).name(), "half");
    // A mesh without levels, or one with no size, is always itself.
    Mesh single("single", primitives::box());
    EXPECT_EQ(&single.levelFor(1000.0f, r), &single);
    EXPECT_EQ(fine.levelFor(1000.0f, 0.0f).name(), "fine");
}

}  // namespace
}  // namespace engine
