// The level manager on the fixture map: energy placement per difficulty level, the monsters'
// speed, the player's placement, and halting the monsters for a while.
#include "game/manager/LevelManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/context/GameContext.h"
#include "game/enemy/Enemy.h"
#include "tests/game/support/GameplayWorld.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using gameplay::GameplayWorld;

// Chooses the map and level through the shared context. MapRun does this before it spawns the map,
// so that the level manager finds the choice on its first frame.
void playOn(int mapId, int playId) {
    GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{mapId, playId});
}

// The fixture map (17 energy points, one monster) on the yard, and its first frame.
struct MapRun {
    GameplayWorld g;
    gameplay::Player player;
    // The order matters. The level is chosen first, then the map is spawned, and the energy points
    // are cut down and further monsters added before the single frame at the end, in which the
    // level manager sets the level up. The default of 17 leaves the fixture's point list as it is.
    explicit MapRun(int mapId, int playId, uint64_t seed = 7, const std::vector<Vec3>& moreMonsters = {},
                    size_t energyPoints = 17)
        : g(seed) {
        playOn(mapId, playId);
        g.loadArena();
        g.spawn(gameplay::readFixture("chase_map.json"), "chase_map.json");
        LevelManager::Instance().EnergyPointList.resize(energyPoints);
        for (const Vec3& at : moreMonsters) g.spawnTemplate("templates/enemy/Monster_Hunt", at);
        // Well away from the start at (-15, 0, 15), so that a later move there can be told from
        // standing still.
        player = g.addPlayer({10, 0, -2});
        g.frames(1);
    }
    // Keeps the order of the item list, so comparing two results compares the order of the draw as
    // well as the points drawn.
    std::vector<Vec3> itemPlaces() {
        std::vector<Vec3> out;
        for (const auto& i : LevelManager::Instance().EnergyList()) out.push_back(i->transform().position());
        return out;
    }
};

// Vectors have no ordering of their own, which std::set needs. The comparison is exact, so an item
// must stand at precisely its point's coordinates to be found.
std::tuple<float, float, float> key(const Vec3& v) {
    return {v.x, v.y, v.z};
}

class LevelManagerTest : public ::testing::Test {
protected:
    void TearDown() override { GameContext::CurrentMapOwner.reset(); }
};

TEST_F(LevelManagerTest, PlacesTheLevelsNumberOfHiddenItemsOnDistinctEnergyPoints) {
    struct Case {
        const char* name;
        int mapId;
        int playId;
        size_t items;
        size_t points = 17;
        bool complaint = false;
    };
    const std::vector<Case> cases = {
        {"first Chase level", 0, 0, 8},
        {"a middle Chase level", 0, 4, 12},
        {"the last Chase level uses every point", 0, 9, 17},
        {"a Hunter map places none", 50, 0, 0},
        {"a level the catalogue does not have", 0, 10, 0},
        {"a map the catalogue does not have", 7, 0, 0},
        {"fewer points than items: every point, and a clear complaint", 0, 2, 6, 6, true},
    };
    // Each case builds its own world, and the log capture is opened first because placement
    // happens inside MapRun's constructor.
    for (const Case& c : cases) {
        engine::log::Capture log;
        MapRun run(c.mapId, c.playId, 7, {}, c.points);
        LevelManager& level = LevelManager::Instance();
        // The run must stop here on a wrong count, while an expected count of 0 simply leaves the
        // loop below with nothing to check.
        ASSERT_EQ(level.EnergyList().size(), c.items) << c.name;
        EXPECT_EQ(log.contains("10 energy items asked for but only 6 energy points"), c.complaint) << c.name;
        std::set<std::tuple<float, float, float>> points;
        // Built from the list after it was cut, so in the last case only the 6 remaining points
        // count as valid places.
        for (const auto& p : level.EnergyPointList) points.insert(key(p->transform().position()));
        std::set<std::tuple<float, float, float>> used;
        for (const auto& item : level.EnergyList()) {
            EXPECT_FALSE(item->activeSelf()) << c.name << ": hidden until the chase begins";
            const Vec3 at = item->transform().position();
            EXPECT_TRUE(points.count(key(at))) << c.name << ": on an energy point";
            used.insert(key(at));
            const Vec3 euler = item->transform().eulerAngles();
            EXPECT_NEAR(euler.x, -90.0f, 0.01f) << c.name;
        }
        // A set drops repeats: 8 items on 7 different points would leave 7 entries and fail.
        EXPECT_EQ(used.size(), c.items) << c.name << ": no point used twice";
    }
}

TEST_F(LevelManagerTest, RunsDrawTheirPointsAtRandomAndTheSameSeedDrawsTheSame) {
    // The world is gone when this returns, so two calls share nothing but the seed they are given.
    const auto places = [](uint64_t seed) {
        MapRun run(0, 0, seed);
        return run.itemPlaces();
    };
    const std::vector<Vec3> first = places(1);
    EXPECT_EQ(places(1), first) << "a seeded headless run repeats";
    int differentRuns = 0;
    // Four other seeds are tried, 2 to 5, and three must differ from the first, which leaves room
    // for one chance match.
    for (uint64_t seed = 2; seed < 6; ++seed)
        if (places(seed) != first) ++differentRuns;
    EXPECT_GE(differentRuns, 3);
}

TEST_F(LevelManagerTest, GivesTheMonstersTheLevelsSpeed) {
    struct Case {
        int mapId;
        int playId;
        float speed;
    };
    // The template's own speed is 13 and stays when the level is unknown.
    const std::vector<Case> cases = {
        {0, 0, 13.0f}, {0, 8, 14.6f}, {0, 9, 18.8f}, {50, 3, 8.6f}, {0, 42, 13.0f}};
    // The first and last rows both expect 13, but only the last names an unknown level, where the
    // agent must keep the template's value.
    for (const Case& c : cases) {
        MapRun run(c.mapId, c.playId);
        // Checked before front() is taken, which would be undefined on an empty list.
        ASSERT_EQ(LevelManager::Instance().GetNumberEnemy(), 1);
        const Enemy* monster = LevelManager::Instance().Enemies().front().get();
        EXPECT_FLOAT_EQ(monster->gameObject().getComponent<engine::NavMeshAgent>()->speed, c.speed)
            << "map " << c.mapId << " level " << c.playId;
    }
}

TEST_F(LevelManagerTest, PutsThePlayerAtTheStartFacingItsViewAngleAfterATenthOfASecond) {
    MapRun run(0, 0);
    // Read after the constructor's one frame, so it also shows that the player is not moved at
    // once. The first wait of 0.05 s stays short of the tenth of a second, and the next 0.1 s
    // carries the run past it.
    const Vec3 away = run.player.object->transform().position();
    run.g.seconds(0.05);
    EXPECT_LT(gameplay::flatDistance(run.player.object->transform().position(), away), 0.01f);
    run.g.seconds(0.1);
    EXPECT_LT(gameplay::flatDistance(run.player.object->transform().position(), {-15, 0, 15}), 0.01f);
    EXPECT_FLOAT_EQ(run.player.character->yaw(), 90.0f);
}

TEST_F(LevelManagerTest, HaltsTheSurvivorsForAWhileAndEachHaltReleasesWhenItsOwnWaitEnds) {
    // Three extra monsters and the fixture's own make four: two to kill at different times and two
    // survivors to watch.
    MapRun run(50, 0, 7, {{-10, 0, -10}, {-10, 0, 10}, {10, 0, -12}});
    LevelManager& level = LevelManager::Instance();
    // The chase runs for half a second before the first halt, so the halt acts on monsters already
    // set on the player.
    level.EnemyChase();
    run.g.seconds(0.5);
    std::vector<Enemy*> all = run.g.world().findObjectsOfType<Enemy>();
    ASSERT_EQ(all.size(), 4u);
    ASSERT_EQ(level.GetNumberEnemy(), 4);
    // Which monster comes first in the search does not matter. The first two are killed, and
    // indices 2 and 3 are the survivors throughout.
    Enemy* killedEarly = all[0];
    Enemy* killedLate = all[1];
    killedEarly->TakeDamage(1000);

    // Collected while all four exist. Only entries 2 and 3 are read later, since a dead monster's
    // agent may be gone by then.
    std::vector<engine::NavMeshAgent*> agents;
    for (Enemy* e : all) agents.push_back(e->gameObject().getComponent<engine::NavMeshAgent>());
    const auto stopped = [&](size_t i) { return agents[i]->isStopped(); };

    level.StopAllEnemiesByTime(10.0f);  // t = 0
    // Holds for the one killed above too: it is already down, so its agent counts as stopped.
    for (Enemy* e : all) EXPECT_TRUE(e->gameObject().getComponent<engine::NavMeshAgent>()->isStopped());
    run.g.seconds(1.0);
    level.StopAllEnemiesByTime(3.0f);  // ends at t = 4, the first one at t = 10
    run.g.seconds(2.5);
    // At t = 3.5 both halts are still running.
    EXPECT_TRUE(stopped(2));
    run.g.seconds(1.0);  // t = 4.5
    // The first halt has 5.5 s left at this point, so a release shows that halts neither add up
    // nor wait for the longest.
    EXPECT_FALSE(stopped(2)) << "released by the shorter halt";
    EXPECT_FALSE(stopped(3));
    // Killed just before a new halt at t = 4.5, which ends at t = 5.5. Its end must free the
    // survivors without setting the dead monster moving again.
    killedLate->TakeDamage(1000);
    level.StopAllEnemiesByTime(1.0f);
    run.g.seconds(1.2);  // t = 5.7: the dead one would be released here
    EXPECT_TRUE(killedLate->gameObject().getComponent<engine::NavMeshAgent>()->isStopped())
        << "a monster that died stays down";
    run.g.seconds(5.0);  // past t = 10: the early one is long gone, skipped without harm
    // Now at t = 10.7, all three halts have ended and the survivors are still free to move.
    EXPECT_FALSE(stopped(2));
    EXPECT_FALSE(stopped(3));
}

// Checks the flag on both sides of the call, so a monster that was provoked from the start would
// fail the test.
TEST_F(LevelManagerTest, SetsEveryMonsterOnThePlayer) {
    MapRun run(50, 0);
    run.g.frames(1);
    for (const auto& e : LevelManager::Instance().Enemies()) EXPECT_FALSE(e->IsDamage());
    LevelManager::Instance().EnemyChase();
    for (const auto& e : LevelManager::Instance().Enemies()) EXPECT_TRUE(e->IsDamage());
}

}  // namespace
