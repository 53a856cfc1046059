/*
 * Builds navigation meshes from a few boxes and checks point queries, build errors, the OBJ output
 * and agents walking on the mesh. NavGeometry collects boxes, each with an area number or marked
 * as an obstacle, NavMesh::build turns them into a mesh, and a NavCrowd made on that mesh moves
 * its agents by fixed steps of 1/60 second. In each crowd test the mesh is declared first and so
 * outlives the crowd. Positions are compared with tolerances and not for exact equality.
 */
#include "engine/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <sstream>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/navigation/NavCrowd.h"

namespace engine {
namespace {

glm::mat4 at(const glm::vec3& p) {
    return glm::translate(glm::mat4(1.0f), p);
}

// A 20 x 20 floor with a wall across the middle (x = 0, z from -6 to 6).
NavGeometry floorWithWall() {
    // Boxes are given by half their size around their centre. The floor reaches from -10 to 10
    // with its top at y = 0, and the wall is 0.5 thick, 3 high and 12 long.
    NavGeometry g;
    g.addBox({10, 0.5f, 10}, at({0, -0.5f, 0}), 0);
    g.addBox({0.25f, 1.5f, 6}, at({0, 1.5f, 0}), NavGeometry::kObstacle);
    return g;
}

// Builds a mesh that is expected to succeed. A failure is recorded with its error and returned as
// null, so callers must assert the pointer before using it; a fatal assertion cannot be used in a
// function that returns a value.
std::unique_ptr<NavMesh> build(const NavGeometry& g, const NavSettings& s = {}) {
    auto mesh = NavMesh::build(g, s);
    EXPECT_TRUE(mesh) << mesh.error();
    return std::move(mesh).valueOr(nullptr);
}

TEST(NavMesh, SamplePositionFindsTheNearestPointWithinReachOnTheMaskedAreas) {
    NavGeometry g = floorWithWall();
    // Its top lies at y = 0.5 and it covers 4 to 8 on x and z.
    g.addBox({2, 0.25f, 2}, at({6, 0.25f, 6}), 2);  // a low platform of area 2
    auto mesh = build(g);
    ASSERT_TRUE(mesh);

    struct Case {
        const char* name;
        glm::vec3 point;
        float distance;
        // One bit for each area: 1 selects area 0, 1u << 2 selects area 2, and 0 selects none.
        std::uint32_t mask;
        bool found;
        glm::vec3 expected;  // checked on x and z when found
    };
    // The mesh keeps the agent's radius away from the wall, so it starts at x = 0.75. From (0.1,
    // 1, 0) that is about 1.19 away: within a reach of 2, but not of 0.5.
    const float edge = 0.25f + 0.5f;  // the wall's half width plus the agent radius
    const std::vector<Case> cases = {
        {"right above the floor", {-5, 1, 3}, 2, 1, true, {-5, 0, 3}},
        {"inside the wall: the edge of the mesh", {0.1f, 1, 0}, 2, 1, true, {edge, 0, 0}},
        {"inside the wall, too far from the edge", {0.1f, 1, 0}, 0.5f, 1, false, {}},
        {"high above the map", {-5, 30, 3}, 5, 1, false, {}},
        {"outside the map", {40, 0, 0}, 5, 1, false, {}},
        {"walkable area only: not the platform", {6, 0.6f, 6}, 0.5f, 1, false, {}},
        {"the platform by its area", {6, 0.6f, 6}, 0.5f, 1u << 2, true, {6, 0.5f, 6}},
        {"no area at all", {-5, 1, 3}, 2, 0, false, {}},
        {"zero distance", {-5, 1, 3}, 0, 1, false, {}},
        {"not finite", {std::nanf(""), 0, 0}, 2, 1, false, {}},
    };
    for (const Case& c : cases) {
        const auto p = mesh->samplePosition(c.point, c.distance, c.mask);
        ASSERT_EQ(p.has_value(), c.found) << c.name;
        if (!p) continue;
        // The sign of x is dropped, so a point on either side of the wall would pass.
        EXPECT_NEAR(std::abs(p->x), std::abs(c.expected.x), 0.15f) << c.name;
        EXPECT_NEAR(p->z, c.expected.z, 0.15f) << c.name;
        EXPECT_LE(glm::distance(*p, c.point), c.distance) << c.name;
    }
}

TEST(NavMesh, ReportsWhyItCannotBeBuilt) {
    NavGeometry onlyObstacles;
    onlyObstacles.addBox({5, 1, 5}, at({0, 1, 0}), NavGeometry::kObstacle);
    NavGeometry tooNarrow;  // a ledge narrower than the agent
    // The ledge is 0.6 wide, while an agent of radius 0.5 needs 0.5 on each side of its centre, so
    // no walkable strip is left.
    tooNarrow.addBox({0.3f, 0.5f, 5}, at({0, -0.5f, 0}), 0);
    NavSettings badAgent;
    badAgent.agentRadius = -1;
    struct Case {
        const char* name;
        NavGeometry geometry;
        NavSettings settings;
    };
    const std::vector<Case> cases = {
        {"nothing at all", NavGeometry{}, {}},
        {"obstacles only", onlyObstacles, {}},
        {"too narrow for the agent", tooNarrow, {}},
        {"negative agent radius", floorWithWall(), badAgent},
    };
    for (const Case& c : cases) {
        // Calls NavMesh::build directly, since the helper above would count the wanted failure as
        // a failed test.
        const auto mesh = NavMesh::build(c.geometry, c.settings);
        EXPECT_FALSE(mesh) << c.name;
        EXPECT_FALSE(mesh.error().empty()) << c.name;
    }
}

TEST(NavMesh, WritesItsTrianglesAsObj) {
    auto mesh = build(floorWithWall());
    ASSERT_TRUE(mesh);
    std::ostringstream out;
    mesh->writeObj(out);
    std::istringstream in(out.str());
    std::string line;
    int vertices = 0, faces = 0;
    bool indicesInRange = true;
    float highest = -1e9f;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        std::string tag;
        l >> tag;
        if (tag == "v") {
            float x, y, z;
            l >> x >> y >> z;
            highest = std::max(highest, y);
            ++vertices;
        } else if (tag == "f") {
            int a, b, c;
            l >> a >> b >> c;
            // OBJ counts vertices from 1. Comparing with the number read so far also demands that
            // a face comes after the vertices it uses.
            indicesInRange = indicesInRange && a >= 1 && b >= 1 && c >= 1 && a <= vertices && b <= vertices &&
                             c <= vertices;
            ++faces;
        }
    }
    EXPECT_GT(faces, 2);
    // Triangles share no vertices in the output; each one writes its own three.
    EXPECT_EQ(vertices, faces * 3);
    EXPECT_TRUE(indicesInRange);
    // The top of the wall is at y = 3, so any triangle on it would break this limit.
    EXPECT_LT(highest, 0.5f);  // the floor only: nothing on top of the wall
}

TEST(NavCrowd, AnAgentWalksAroundAnObstacleToItsDestination) {
    auto mesh = build(floorWithWall());
    ASSERT_TRUE(mesh);
    NavCrowd crowd(*mesh);
    NavCrowd::AgentParams p;
    p.speed = 4;
    const int agent = crowd.add({-4, 0, 0}, p);
    ASSERT_GE(agent, 0);
    ASSERT_TRUE(crowd.setDestination(agent, {4, 0, 0}));
    const float straight = 8.0f;
    float maxRemaining = 0.0f;
    bool crossedWall = false;
    // Ten seconds of steps. The way around the wall is roughly 16 long, about four seconds at
    // speed 4.
    for (int i = 0; i < 60 * 10; ++i) {
        crowd.update(1.0f / 60.0f);
        const glm::vec3 q = crowd.position(agent);
        crossedWall = crossedWall || (std::abs(q.x) < 0.25f && std::abs(q.z) < 6.0f);
        // The remaining distance follows the route and shrinks as the agent walks, so its largest
        // value stands for the length of the whole way.
        maxRemaining = std::max(maxRemaining, crowd.remainingDistance(agent));
    }
    EXPECT_FALSE(crossedWall);
    // Around the wall's end is much longer than the straight line.
    EXPECT_GT(maxRemaining, straight + 4.0f);
    EXPECT_NEAR(crowd.position(agent).x, 4.0f, 0.3f);
    EXPECT_NEAR(crowd.position(agent).z, 0.0f, 0.3f);
    EXPECT_LT(crowd.remainingDistance(agent), 0.3f);
}

TEST(NavCrowd, AStoppedAgentHoldsStillAndKeepsItsDestination) {
    auto mesh = build(floorWithWall());
    ASSERT_TRUE(mesh);
    NavCrowd crowd(*mesh);
    const int agent = crowd.add({-4, 0, -8}, {});
    crowd.setDestination(agent, {-4, 0, 8});
    for (int i = 0; i < 30; ++i) crowd.update(1.0f / 60.0f);
    crowd.setStopped(agent, true);
    const glm::vec3 held = crowd.position(agent);
    for (int i = 0; i < 120; ++i) {
        // Setting the destination again on every step must not set a stopped agent moving.
        crowd.setDestination(agent, {-4, 0, 8});
        crowd.update(1.0f / 60.0f);
    }
    EXPECT_LT(glm::distance(crowd.position(agent), held), 0.05f);
    // Stopping keeps the route: most of the 16 from z = -8 to z = 8 is still ahead after half a
    // second of walking.
    EXPECT_GT(crowd.remainingDistance(agent), 10.0f);
    crowd.setStopped(agent, false);
    for (int i = 0; i < 60 * 10; ++i) crowd.update(1.0f / 60.0f);
    EXPECT_LT(crowd.remainingDistance(agent), 0.3f);
}

TEST(NavCrowd, GrowsBeyondItsFirstCapacityKeepingEveryAgent) {
    auto mesh = build(floorWithWall());
    ASSERT_TRUE(mesh);
    NavCrowd crowd(*mesh, 8);
    std::vector<int> agents;
    for (int i = 0; i < 40; ++i) {
        // Eight to a row, 0.9 apart on x, with rows 1.5 apart on z: agent 10 starts at (-6.2, 0,
        // -6.5). The ninth agent is the first beyond the starting capacity of 8.
        const int a = crowd.add({-8.0f + float(i % 8) * 0.9f, 0, -8.0f + float(i / 8) * 1.5f}, {});
        ASSERT_GE(a, 0);
        crowd.setDestination(a, {6, 0, 0});
        agents.push_back(a);
    }
    EXPECT_EQ(crowd.agentCount(), 40);
    // Removing one agent must leave the numbers of the others valid, as they are used again below.
    crowd.remove(agents[3]);
    EXPECT_EQ(crowd.agentCount(), 39);
    for (int i = 0; i < 60 * 20; ++i) crowd.update(1.0f / 60.0f);
    // 39 agents of radius 0.5 pack around the goal; every one of them got there from 8 to 16 away.
    for (int a : agents) {
        if (a == agents[3]) continue;
        // Even the nearest start, (-1.7, 0, -2), is about 7.96 from the goal, so an agent that
        // never moved would fail.
        EXPECT_LT(glm::distance(crowd.position(a), glm::vec3(6, 0, 0)), 6.5f) << "agent " << a;
    }
}

TEST(NavCrowd, RefusesAnAgentOffTheMesh) {
    auto mesh = build(floorWithWall());
    ASSERT_TRUE(mesh);
    NavCrowd crowd(*mesh);
    EXPECT_EQ(crowd.add({50, 0, 50}, {}), -1);
    EXPECT_EQ(crowd.add({0, 0, std::nanf("")}, {}), -1);
    // A refused agent takes up no place in the count.
    EXPECT_EQ(crowd.agentCount(), 0);
    const int a = crowd.add({-4, 0, 0}, {});
    // The agent itself is on the mesh; only the goal is off it, and the call reports that by
    // returning false.
    EXPECT_FALSE(crowd.setDestination(a, {50, 0, 50}));
}

}  // namespace
}  // namespace engine
