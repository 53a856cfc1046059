// Monsters chasing a running player across the test yard, headless: the whole frame against the
// physics steps and crowd updates of the same frames, measured in one run. What lies between
// the two is the gameplay layer (monsters' decisions, triggers, agents' destinations) and the
// engine's frame around it.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "bench/support/FigureReporter.h"
#include "bench/support/TimedSystems.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/modules/EngineComponents.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMovement.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "engine/physics/PhysicsSystem.h"
#include "game/context/GameContext.h"
#include "game/enemy/Enemy.h"
#include "game/manager/GameManager.h"
#include "game/manager/GameplayTypes.h"
#include "game/manager/LevelManager.h"
#include "game/player/P_Controller.h"

namespace {

using bench::Clock;
using bench::seconds;
using bench::TimedNavigation;
using bench::TimedPhysics;

constexpr int kMonsters = 16;
constexpr int kWarmUp = 120;
constexpr int kFrames = 1800;
constexpr double kFrame = 1.0 / 60.0;

}  // namespace

int main() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    // The monsters' templates carry their voices and sound sources as well as their bodies.
    engine::registerEngineComponents(r);
    registerGameplayTypes(r);

    engine::World world(engine::WorldOptions{NR_BENCH_RESOURCES, nullptr, 3});
    auto* physics = world.addSubsystem(std::make_unique<TimedPhysics>());
    auto* navigation = world.addSubsystem(std::make_unique<TimedNavigation>());
    // The yard's own game manager, made before a map is chosen: one the singleton lookup had to
    // create would load the chosen map's whole template into the yard.
    world.createObject("GameManager")->addComponent<GameManager>();
    GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{50, 0});

    std::ifstream in(std::string(NR_BENCH_DATA) + "/gameplay/arena.json");
    const nlohmann::json arena = nlohmann::json::parse(in);
    for (const auto& o : arena["objects"])
        if (auto made = world.instantiate(o, "arena.json"); !made) {
            std::fprintf(stderr, "%s\n", made.error().c_str());
            return 1;
        }
    world.instantiate(nlohmann::json{{"name", "Level"}, {"components", {{{"type", "LevelManager"}}}}},
                      "bench");
    for (int i = 0; i < kMonsters; ++i) {
        const float a = static_cast<float>(i) / kMonsters * 6.2832f;
        const nlohmann::json monster{{"template", "templates/enemy/Monster_Hunt"},
                                     {"position", {14.0f * std::cos(a), 0.0f, 14.0f * std::sin(a)}}};
        if (auto made = world.instantiate(monster, "bench"); !made) {
            std::fprintf(stderr, "%s\n", made.error().c_str());
            return 1;
        }
    }
    engine::GameObject* player = world.createObject("Player", nullptr, false);
    player->setTag("Player");
    player->setLayer(8);
    player->addComponent<engine::CharacterMovement>();
    auto* capsule = player->addComponent<engine::CapsuleCollider>();
    capsule->center = {0.0f, 0.9f, 0.0f};
    auto* character = player->addComponent<engine::FirstPersonCharacter>();
    player->addComponent<P_Controller>()->Character = character;
    player->setActive(true);

    world.frame(kFrame);
    LevelManager::Instance().EnemyChase();
    double t = 0.0;
    const auto step = [&] {
        // The player runs a wide circle on one side of the wall, so the chase never settles.
        t += kFrame;
        const float a = static_cast<float>(t * 0.6);
        character->teleport({-10.0f + 6.0f * std::cos(a), 0.0f, 6.0f * std::sin(a)});
        world.frame(kFrame);
    };
    for (int i = 0; i < kWarmUp; ++i) step();
    physics->spent = navigation->spent = 0.0;
    const auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) step();
    const double total = seconds(Clock::now() - t0);
    const double engineParts = physics->spent + navigation->spent;

    // A chase that stalled would measure nothing: count the monsters still running at the end.
    int moving = 0;
    for (Enemy* e : world.findObjectsOfType<Enemy>())
        if (glm::length(e->gameObject().getComponent<engine::NavMeshAgent>()->velocity()) > 0.5f) ++moving;
    bench::figure("chase_yard_monsters_running", moving, "count");
    bench::figure("chase_yard_frame_us", total / kFrames * 1e6, "us");
    bench::figure("chase_yard_physics_crowd_us", engineParts / kFrames * 1e6, "us");
    bench::ratio("chase_yard_frame_vs_physics_crowd", total / engineParts);
    if (moving == 0) {
        std::fprintf(stderr,
                     "bench_gameplay: no monster was running at the end: the chase measured nothing\n");
        return 1;
    }
    return 0;
}
