// A run gives a newcomer time to start: on every map, at the easiest and the hardest level and on
// several seeds, no monster comes for a player who stands at the start while the mode intro shows
// or for a long while after, a first step into the map is not punished at once, and no monster is
// ever put down on the navigation mesh close to the player.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/InputEvent.h"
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

using content_test::Map;
using content_test::MapWorld;

constexpr double kFrame = 1.0 / 60.0;
// How long the Hunter intro covers the view.
constexpr double kHunterIntro = 5.2;
// No monster may be put down this close to the player.
constexpr float kPlacementClearance = 5.0f;

std::string where(const engine::Vec3& p) {
    char text[64];
    std::snprintf(text, sizeof text, "(%.1f, %.1f, %.1f)", p.x, p.y, p.z);
    return text;
}

// A game scene on one map, level and seed, watched frame by frame.
class MapRun {
public:
    MapRun(const Map& map, int level, std::uint64_t seed) : w_(true, seed) {
        KeloSave::Init();
        GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{map.id, level});
        engine::NavigationSystem::of(w_.world())
            ->setPlacedHandler(
                [this](const engine::NavMeshAgent& a, const engine::Vec3& at) { placed(a, at); });
        loaded_ = bool(w_.world().loadSceneNow("GameScene"));
    }

    bool loaded() const { return loaded_; }
    MapWorld& world() { return w_; }
    double time() const { return frames_ * kFrame; }
    P_Controller& player() { return P_Controller::Instance(); }
    engine::Vec3 start() const {
        const auto& s = LevelManager::Instance().StartPosition;
        return s ? s->transform().position() : engine::Vec3(0.0f);
    }

    /// Steps `seconds`, noting when the first monster was provoked and when the run was lost.
    void run(double seconds) {
        for (int i = 0; i < int(seconds / kFrame + 0.5); ++i) {
            engine::World& world = w_.world();
            world.frame(kFrame);
            ++frames_;
            if (provokedAt < 0.0)
                for (const auto& e : LevelManager::Instance().Enemies())
                    if (e && e->IsDamage()) {
                        provokedAt = time();
                        provoker = e->gameObject().path() + " at " + where(e->transform().position());
                        break;
                    }
            if (lostAt < 0.0 && player().IsDeath) lostAt = time();
        }
    }

    /// Every time a monster was put down on the mesh closer to the player than allowed.
    std::vector<std::string> closePlacements() const {
        std::vector<std::string> close;
        for (const Placement& p : placements_) {
            const engine::Vec3 player = p.player.value_or(start());
            const float d = glm::distance(engine::Vec2(p.at.x, p.at.z), engine::Vec2(player.x, player.z));
            if (d < kPlacementClearance)
                close.push_back(p.agent + " at " + where(p.at) + ", " + std::to_string(d) +
                                " m from the player, " + std::to_string(p.time) + " s in");
        }
        return close;
    }

    double provokedAt = -1.0, lostAt = -1.0;
    std::string provoker;

private:
    void placed(const engine::NavMeshAgent& a, const engine::Vec3& at) {
        // Until the player is put at the start (0.1 s in) the start stands for where they will be.
        const bool atStart = time() < 0.15;
        placements_.push_back(
            {a.gameObject().path(), at, time(),
             atStart ? std::nullopt : std::optional(P_Controller::Instance().transform().position())});
    }

    struct Placement {
        std::string agent;
        engine::Vec3 at;
        double time;
        std::optional<engine::Vec3> player;
    };
    std::vector<Placement> placements_;

    MapWorld w_;
    bool loaded_ = false;
    int frames_ = 0;
};

struct Case {
    Map map;
    int level;
    std::uint64_t seed;
};

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const Map& map : content_test::kMaps)
        for (int level : {0, 9})
            for (std::uint64_t seed : {1, 2, 3, 4}) all.push_back({map, level, seed});
    return all;
}

std::string nameOf(const testing::TestParamInfo<Case>& info) {
    return std::string(info.param.map.name) + "_Level" + std::to_string(info.param.level) + "_Seed" +
           std::to_string(info.param.seed);
}

class FairStart : public testing::TestWithParam<Case> {};

TEST_P(FairStart, NothingComesForAPlayerStandingAtTheStart) {
    const Case& c = GetParam();
    MapRun run(c.map, c.level, c.seed);
    ASSERT_TRUE(run.loaded());
    run.run(30.0);
    EXPECT_LT(run.provokedAt, 0.0) << run.provoker << " came for the player " << run.provokedAt << " s in";
    EXPECT_LT(run.lostAt, 0.0);
    for (const std::string& p : run.closePlacements()) ADD_FAILURE() << "put down close: " << p;
}

// The first thing a player does is walk into the map the way the start faces: on a Hunter map as
// soon as the intro gives way, on a Chase map a moment in. Nothing ends the run in the next 3 s.
TEST_P(FairStart, AFirstWalkIntoTheMapIsNotPunishedAtOnce) {
    const Case& c = GetParam();
    MapRun run(c.map, c.level, c.seed);
    ASSERT_TRUE(run.loaded());
    run.run(c.map.chase ? 2.0 : kHunterIntro + kFrame);
    const double firstInput = run.time();
    run.world().send(engine::InputEvent::keyDown(engine::Key::W));
    run.run(1.0);
    run.world().send(engine::InputEvent::keyUp(engine::Key::W));
    run.world().send(engine::InputEvent::mouseMotion({150.0f, 0.0f}));
    run.run(2.0);
    EXPECT_GT(glm::distance(run.player().transform().position(), run.start()), 3.0f)
        << "the player hardly moved";
    EXPECT_LT(run.lostAt, 0.0) << "lost " << run.lostAt - firstInput << " s after the first input"
                               << (run.provoker.empty() ? "" : ", provoked by " + run.provoker);
    for (const std::string& p : run.closePlacements()) ADD_FAILURE() << "put down close: " << p;
}

INSTANTIATE_TEST_SUITE_P(EveryMap, FairStart, testing::ValuesIn(cases()), nameOf);

}  // namespace
