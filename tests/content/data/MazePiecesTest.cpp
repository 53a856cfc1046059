// The maze's hedges and walls are pieces of whole cells laid end to end: each piece's collider
// must cover what is drawn of it, or the player walks into foliage, stops short of it at an
// invisible wall, or squeezes through the corner where two runs meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/MeshFile.h"
#include "tests/support/TestSupport.h"

namespace {

nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    EXPECT_TRUE(in) << file;
    return in ? nlohmann::json::parse(in) : nlohmann::json();
}

struct Bounds {
    glm::vec3 lo{1e9f}, hi{-1e9f};
};

Bounds meshBounds(const std::string& name) {
    std::ifstream in(test::resourceDir() / "meshes" / (name + ".mesh"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto mesh = engine::MeshFile::read(bytes);
    EXPECT_TRUE(mesh) << name << ": " << mesh.error();
    Bounds b;
    if (mesh)
        for (const glm::vec3& p : mesh->positions) {
            b.lo = glm::min(b.lo, p);
            b.hi = glm::max(b.hi, p);
        }
    return b;
}

glm::vec3 vec(const nlohmann::json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}

TEST(MazePieces, EachPieceIsBlockedWhereItIsDrawn) {
    // Foliage lumps may stand a little proud of the collider's faces, the way leaves do.
    constexpr float kLeaves = 0.16f;
    for (const char* name : {"Hedge_1", "Hedge_2", "Hedge_3", "Hedge_4", "MazeWall_3", "MazeWall_4"}) {
        SCOPED_TRACE(name);
        const nlohmann::json t =
            readJson(test::resourceDir() / "templates" / "props" / (std::string(name) + ".json"));
        ASSERT_TRUE(t.contains("components") && t.contains("children"));
        const nlohmann::json& box = t["components"].at(0);
        ASSERT_EQ(box.at("type"), "BoxCollider");
        EXPECT_EQ(box.value("navigation", 0), 2) << "the navigation mesh must go round it";
        const glm::vec3 size = vec(box.at("size")), centre = vec(box.at("center"));
        const glm::vec3 lo = centre - size * 0.5f, hi = centre + size * 0.5f;
        const std::string mesh = t["children"].at(0)["components"].at(0).at("mesh");
        const Bounds drawn = meshBounds(mesh);

        EXPECT_NEAR(lo.y, 0.0f, 1e-3f) << "the collider does not stand on the ground";
        EXPECT_GE(hi.y, drawn.hi.y - kLeaves) << "the top can be climbed over";
        // Along the run the piece ends where its collider ends: the runs that meet at a corner
        // overlap by exactly half a thickness, leaving no gap.
        EXPECT_NEAR(lo.x, drawn.lo.x, 0.05f);
        EXPECT_NEAR(hi.x, drawn.hi.x, 0.05f);
        // Across it the collider sits inside the foliage, never away from it.
        EXPECT_LE(drawn.lo.z, lo.z + 0.02f) << "an invisible wall in front of the face";
        EXPECT_GE(drawn.hi.z, hi.z - 0.02f) << "an invisible wall in front of the face";
        EXPECT_GE(drawn.lo.z, lo.z - kLeaves) << "the face stands off the collider: walked into";
        EXPECT_LE(drawn.hi.z, hi.z + kLeaves) << "the face stands off the collider: walked into";
    }
}

}  // namespace
