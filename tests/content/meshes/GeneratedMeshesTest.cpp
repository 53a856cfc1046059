// The generated meshes: sound triangles that face the way their normals say (a face wound the
// wrong way is culled, leaving a hole), and unique names.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/meshes/MeshArt.h"
#include "content/meshes/MeshBuilder.h"

namespace {

TEST(GeneratedMeshes, EveryTriangleIsSoundAndFacesAlongItsNormals) {
    std::set<std::string> names;
    for (const meshes::MeshRecipe& r : meshes::buildAllMeshes()) {
        EXPECT_TRUE(names.insert(r.name).second) << "two meshes named " << r.name;
        const engine::MeshData& m = r.data;
        ASSERT_EQ(m.validate(), "") << r.name;
        ASSERT_FALSE(m.indices.empty()) << r.name;
        ASSERT_EQ(m.normals.size(), m.positions.size()) << r.name;
        int flipped = 0, degenerate = 0;
        const size_t triangles = m.indices.size() / 3;
        for (size_t t = 0; t < triangles; ++t) {
            const std::uint32_t a = m.indices[t * 3], b = m.indices[t * 3 + 1], c = m.indices[t * 3 + 2];
            const glm::vec3 pa = m.positions[a], pb = m.positions[b], pc = m.positions[c];
            const glm::vec3 face = glm::cross(pb - pa, pc - pa);
            const float longest =
                std::max({glm::length(pb - pa), glm::length(pc - pb), glm::length(pa - pc)});
            if (glm::length(face) < 1e-3f * longest * longest) {
                ++degenerate;  // a sliver: its winding says nothing
                continue;
            }
            // Smooth shading over a sharp ridge bends vertex normals away from a face; a face
            // wound the wrong way points against them outright.
            const glm::vec3 n = m.normals[a] + m.normals[b] + m.normals[c];
            if (glm::dot(glm::normalize(face), glm::normalize(n)) < -0.3f) ++flipped;
        }
        EXPECT_EQ(flipped, 0) << r.name << ": triangles wound against their normals";
        // Shapes squeezed to a point (the tip of a finger, a clamped pole) leave a few slivers;
        // a mesh made mostly of them is broken.
        EXPECT_LT(degenerate, int(triangles / 10) + 1) << r.name;
        for (const glm::vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-3f) << r.name;
    }
}

// Closed pieces seen from outside: every face's normal points away from the piece's centre.
TEST(GeneratedMeshes, BuilderPiecesFaceOutwards) {
    struct Piece {
        const char* name;
        glm::vec3 centre;
        void (*build)(meshes::MeshBuilder&);
    };
    const Piece pieces[] = {
        {"box",
         {0, 1.5f, 0},
         [](meshes::MeshBuilder& b) {
             b.box({-1, 0, -2}, {1, 3, 2}, 1.0f);
         }},
        {"tube",
         {0, 1, 0},
         [](meshes::MeshBuilder& b) {
             b.tube({0, 0, 0}, {0, 2, 0}, 0.5f, 0.3f, 8, true, 1.0f);
         }},
        // A waisted, star-shaped profile like a kerb barrier's.
        {"prism",
         {0, 0.4f, 0},
         [](meshes::MeshBuilder& b) {
             b.prism(
                 {{-0.3f, 0.0f}, {0.3f, 0.0f}, {0.2f, 0.3f}, {0.09f, 0.8f}, {-0.09f, 0.8f}, {-0.2f, 0.3f}},
                 -1.0f, 1.0f, 1.0f);
         }},
        {"blob",
         {0, 0, 0},
         [](meshes::MeshBuilder& b) {
             b.blob({0, 0, 0}, {0.2f, 0.3f, 0.1f}, 12, 8);
         }},
    };
    for (const Piece& p : pieces) {
        meshes::MeshBuilder b;
        p.build(b);
        const engine::MeshData& m = b.data();
        ASSERT_FALSE(m.indices.empty()) << p.name;
        for (size_t t = 0; t < m.indices.size(); t += 3) {
            const glm::vec3 a = m.positions[m.indices[t]], bb = m.positions[m.indices[t + 1]],
                            c = m.positions[m.indices[t + 2]];
            const glm::vec3 face = glm::cross(bb - a, c - a);
            if (glm::length(face) < 1e-8f) continue;
            EXPECT_GT(glm::dot(face, (a + bb + c) / 3.0f - p.centre), 0.0f)
                << p.name << " triangle " << t / 3;
        }
    }
}

}  // namespace
