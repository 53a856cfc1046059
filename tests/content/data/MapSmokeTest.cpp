// Half a minute of a real run on every map at its easiest and its hardest level: the player walks
// and turns through the place while the monsters hunt, and nothing goes wrong on the way: no
// error in the log, no monster leaves the navigation mesh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/input/Key.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "game/context/GameContext.h"
#include "game/enemy/Enemy.h"
#include "game/manager/LevelManager.h"
#include "game/player/P_Controller.h"
#include "game/saved/KeloSave.h"
#include "tests/content/data/MapWorld.h"

namespace {

struct SmokeRun {
    content_test::Map map;
    int level;
};

std::string nameOf(const testing::TestParamInfo<SmokeRun>& info) {
    return std::string(info.param.map.name) + "_Level" + std::to_string(info.param.level);
}

std::vector<SmokeRun> allRuns() {
    std::vector<SmokeRun> runs;
    for (const auto& map : content_test::kMaps)
        for (int level : {0, 9}) runs.push_back({map, level});
    return runs;
}

void PrintTo(const SmokeRun& run, std::ostream* os) {
    *os << run.map.name << " level " << run.level;
}

class MapSmoke : public testing::TestWithParam<SmokeRun> {};

TEST_P(MapSmoke, ThirtySecondsOfWalkingWhileTheMonstersHunt) {
    const SmokeRun& run = GetParam();
    engine::log::Capture log;
    content_test::MapWorld w(true);
    KeloSave::Init();
    GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{run.map.id, run.level});
    ASSERT_TRUE(w.world().loadSceneNow("GameScene"));
    test::runFrames(w.world(), 30);
    LevelManager& level = LevelManager::Instance();
    ASSERT_EQ(level.gameObject().name(), run.map.name);

    // A walk: forward all the way, a quarter turn every two seconds, alternating sides, with a
    // short back-step now and then; after three seconds every monster is set on the player, who
    // keeps a shield up so the hunt goes on for the whole half minute (a death area still kills).
    P_Controller& player = P_Controller::Instance();
    const engine::Vec3 start = player.transform().position();
    // Nothing is put down on the navigation mesh next to the player while the hunt goes on.
    std::vector<std::string> placedClose;
    engine::NavigationSystem::of(w.world())->setPlacedHandler(
        [&](const engine::NavMeshAgent& a, const engine::Vec3& at) {
            const engine::Vec3 p = player.transform().position();
            if (glm::distance(engine::Vec2(at.x, at.z), engine::Vec2(p.x, p.z)) < 5.0f)
                placedClose.push_back(a.gameObject().path());
        });
    float farthest = 0.0f;
    w.send(engine::InputEvent::keyDown(engine::Key::W));
    constexpr int kFrames = 30 * 60;
    int offMesh = 0;
    std::string firstOff;
    for (int f = 0; f < kFrames; ++f) {
        if (f == 3 * 60) level.EnemyChase();
        if (f % (9 * 60) == 0) player.BoosterProtect();
        if (f % 120 == 60) w.send(engine::InputEvent::mouseMotion({(f / 120) % 2 ? -300.0f : 300.0f, 0.0f}));
        if (f % 420 == 200) w.send(engine::InputEvent::keyDown(engine::Key::S));
        if (f % 420 == 240) w.send(engine::InputEvent::keyUp(engine::Key::S));
        test::runFrames(w.world(), 1);
        farthest = std::max(farthest, glm::distance(player.transform().position(), start));
        if (f % 30 != 29) continue;
        for (Enemy* e : w.world().findObjectsOfType<Enemy>()) {
            const engine::Vec3 p = e->transform().position();
            if (w.onMesh(p, {0.6f, 1.0f, 0.6f})) continue;
            if (offMesh++ == 0)
                firstOff = e->gameObject().path() + " at " + std::to_string(p.x) + ", " +
                           std::to_string(p.y) + ", " + std::to_string(p.z) + " after " +
                           std::to_string(f / 60.0) + " s";
        }
    }
    EXPECT_GT(farthest, 8.0f) << "the player hardly moved";
    EXPECT_FALSE(player.IsDeath) << "the shield did not hold";
    EXPECT_EQ(offMesh, 0) << "a monster left the navigation mesh: " << firstOff;
    for (const std::string& agent : placedClose) ADD_FAILURE() << agent << " was put down next to the player";
    for (const std::string& line : log.linesAtLeast(engine::log::Level::Error)) ADD_FAILURE() << line;
    for (const std::string& line : log.linesAtLeast(engine::log::Level::Warn))
        std::printf("warned: %s\n", line.c_str());
}

INSTANTIATE_TEST_SUITE_P(EveryMap, MapSmoke, testing::ValuesIn(allRuns()), nameOf);

}  // namespace
