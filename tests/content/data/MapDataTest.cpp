// The maps as a player meets them: they load, their navigation mesh builds, the start, every
// energy point and every monster stand on it and can be walked to from the start, and nothing a
// player must reach is buried in a wall or a death area.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/component/AreaDeath.h"
#include "game/enemy/Enemy.h"
#include "game/manager/LevelManager.h"
#include "game/saved/MapModels.h"
#include "tests/content/data/MapWorld.h"

namespace {

using content_test::kMaps;
using content_test::MapWorld;

// Items hover at hand height over the ground they stand on.
constexpr float kHoverMin = 0.4f, kHoverMax = 1.5f;

std::string where(const engine::Vec3& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")";
}

// Everything solid or deadly within `radius` of `p`.
std::vector<std::string> inside(engine::World& world, const engine::Vec3& p, float radius) {
    // The hits are kept as object paths rather than colliders, since the monster check below
    // compares the start of each path with the monster's own to leave out its own volumes.
    std::vector<std::string> hits;
    for (engine::Collider* c : engine::PhysicsSystem::of(world)->overlapSphere(p, radius, ~0u, true)) {
        // A death area counts as a hit even when its collider is a trigger, because stepping into
        // it kills; a trigger on an object without AreaDeath blocks nothing and is dropped.
        if (c->isTrigger && !c->gameObject().getComponent<AreaDeath>()) continue;  // monsters' reach
        hits.push_back(c->gameObject().path());
    }
    return hits;
}

TEST(MapData, EveryMapLoadsWithItsLevelDataAndEnoughEnergyPoints) {
    for (const auto& map : kMaps) {
        SCOPED_TRACE(map.name);
        // A new world for each map, so the search for monsters at the end cannot count those of
        // the map before.
        MapWorld w;
        auto made = w.world().instantiate(map.name);
        ASSERT_TRUE(made) << made.error();
        auto* level = made.value()->getComponent<LevelManager>();
        ASSERT_NE(level, nullptr) << "no level manager on the map's root";
        EXPECT_TRUE(level->StartPosition) << "no start position";
        EXPECT_FALSE(level->EnergyPref.empty());
        const MapConfig* config = MapModels::GetConfig(map.id);
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->MapType == GameEnum::MapType::Chase, map.chase);
        // The map has to serve its most demanding level: if its levels asked for 5, 8 and 12
        // items, most would end at 12 and 12 energy points would be the least allowed.
        int most = 0;
        for (const MapPlay& p : config->MapPlays) most = std::max(most, p.NumberItem);
        EXPECT_GE(static_cast<int>(level->EnergyPointList.size()), most);
        // Chase maps have a floor of 17 points of their own, which holds even when no level asks
        // for that many items.
        if (map.chase) {
            EXPECT_GE(level->EnergyPointList.size(), 17u);
        }
        // Each point is measured against those accepted before it, so every pair is compared once;
        // 17 points make 136 comparisons. The distance is taken in three dimensions, so points on
        // different floors may share a place on the plan.
        std::vector<engine::Vec3> seen;
        for (const auto& point : level->EnergyPointList) {
            ASSERT_TRUE(point) << "an energy point that is not there";
            const engine::Vec3 p = point->transform().position();
            for (const engine::Vec3& q : seen)
                EXPECT_GT(glm::distance(p, q), 1.0f) << "two points at " << where(p);
            seen.push_back(p);
        }
        EXPECT_FALSE(w.world().findObjectsOfType<Enemy>().empty()) << "a map without monsters";
    }
}

TEST(MapData, StartEnergyPointsAndMonstersStandOnTheNavigationMeshWithinReach) {
    for (const auto& map : kMaps) {
        SCOPED_TRACE(map.name);
        MapWorld w;
        auto made = w.world().instantiate(map.name);
        ASSERT_TRUE(made) << made.error();
        // Checked first because onMesh also returns nothing when there is no mesh, and that would
        // be reported below as a start lying off it.
        ASSERT_NE(engine::NavigationSystem::of(w.world())->mesh(), nullptr) << "no navigation mesh";
        auto* level = made.value()->getComponent<LevelManager>();
        ASSERT_NE(level, nullptr);

        const engine::Vec3 start = level->StartPosition->transform().position();
        const auto startOnMesh = w.onMesh(start, {0.3f, 0.5f, 0.3f});
        ASSERT_TRUE(startOnMesh) << "the start " << where(start) << " is off the mesh";
        // The sphere is centred at 0.95 m with a radius of 0.4 m, so it covers 0.55 to 1.35 m
        // above the start: the player's trunk, clear of the ground underfoot.
        for (const std::string& hit : inside(w.world(), start + engine::Vec3(0, 0.95f, 0), 0.4f))
            ADD_FAILURE() << "the player starts inside " << hit;

        for (const auto& point : level->EnergyPointList) {
            const engine::Vec3 p = point->transform().position();
            SCOPED_TRACE(point->path() + " at " + where(p));
            // The search reaches kHoverMax down, so ground under a point at the highest permitted
            // hover is still found.
            const auto ground = w.onMesh(p, {0.25f, kHoverMax, 0.25f});
            ASSERT_TRUE(ground) << "not over the navigation mesh";
            // The box above limits each axis by itself, while this limits the distance on the
            // plan: offsets of 0.2 m in both x and z fit the box but make 0.28 m and fail.
            EXPECT_LT(glm::length(engine::Vec2(ground->x - p.x, ground->z - p.z)), 0.25f);
            EXPECT_GE(p.y - ground->y, kHoverMin) << "sunk into the ground";
            EXPECT_LE(p.y - ground->y, kHoverMax) << "out of reach above the ground";
            // The walk runs between the two points already moved onto the mesh, not the raw
            // positions: reachable searches only 0.3 m up and down, less than an item's smallest
            // hover.
            EXPECT_TRUE(w.reachable(*startOnMesh, *ground)) << "cannot be walked to from the start";
            // The radius stays below kHoverMin, so at the lowest permitted hover of 0.4 m the
            // sphere still ends 0.1 m above the ground and does not report the floor as a hit.
            const auto hits = inside(w.world(), p, 0.3f);
            EXPECT_TRUE(hits.empty()) << "inside " << (hits.empty() ? "" : hits.front());
        }

        for (Enemy* e : w.world().findObjectsOfType<Enemy>()) {
            const engine::Vec3 p = e->transform().position();
            SCOPED_TRACE(e->gameObject().path() + " at " + where(p));
            // Unlike the items, a monster gets only 0.5 m of vertical search, since its position
            // is expected at its feet.
            const auto ground = w.onMesh(p, {0.3f, 0.5f, 0.3f});
            ASSERT_TRUE(ground) << "the monster stands off the navigation mesh";
            EXPECT_TRUE(w.reachable(*startOnMesh, *ground)) << "the monster cannot reach the player";
            // Its body clear of walls and props: only its own volumes and the ground it stands on.
            for (const std::string& hit : inside(w.world(), p + engine::Vec3(0, 1.2f, 0), 0.4f))
                EXPECT_EQ(hit.rfind(e->gameObject().path(), 0), 0u) << "stands inside " << hit;
        }
    }
}

}  // namespace
