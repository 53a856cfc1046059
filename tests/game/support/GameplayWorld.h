#pragma once
// A headless run for the gameplay suites: a world on the build's resources with real physics and
// navigation, the arena fixture of tests/data/gameplay, a player made the way the game scene
// makes it, and helpers to step game time.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/Animations.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMovement.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/pool/SpawnPool.h"
#include "engine/render/RenderModule.h"
#include "game/component/P_Magnet.h"
#include "game/context/GameContext.h"
#include "game/manager/GameManager.h"
#include "game/manager/GameplayTypes.h"
#include "game/player/P_Controller.h"
#include "tests/support/TestSupport.h"

namespace gameplay {

inline constexpr int kPlayerLayer = 8;
inline constexpr int kItemLayer = 9;
inline constexpr double kFrame = 1.0 / 60.0;

inline void registerTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    engine::registerAudioComponents(r);
    engine::registerPhysicsComponents(r);
    engine::registerNavigationComponents(r);
    engine::registerAnimationComponents(r);
    engine::registerRenderComponents(r);
    engine::registerPoolComponents(r);
    registerGameplayTypes(r);
}

inline nlohmann::json readFixture(const std::string& name) {
    std::ifstream in(test::dataDir() / "gameplay" / name);
    EXPECT_TRUE(in) << "no fixture " << name;
    return nlohmann::json::parse(in);
}

/// The objects a test reads back.
struct Player {
    engine::GameObject* object = nullptr;
    P_Controller* controller = nullptr;
    engine::FirstPersonCharacter* character = nullptr;
    P_Magnet* magnet = nullptr;
    engine::GameObject* target = nullptr;
};

class GameplayWorld {
public:
    explicit GameplayWorld(uint64_t seed = 7)
        : store_(engine::SettingsStore::open(dir_.path() / "profile.db").valueOr(nullptr)),
          world_(engine::WorldOptions{test::resourceDir(), store_.get(), seed}) {
        registerTypes();
        world_.addSubsystem(std::make_unique<engine::PhysicsSystem>());
        world_.addSubsystem(std::make_unique<engine::NavigationSystem>());
        // The scene's own game manager, made before any map is chosen: a manager the singleton
        // lookup had to create would load the chosen map's template into the test.
        GameContext::CurrentMapOwner.reset();
        world_.createObject("GameManager")->addComponent<GameManager>();
    }

    engine::World& world() { return world_; }
    engine::SettingsStore& store() { return *store_; }

    /// Instantiates every object of a fixture scene of tests/data/gameplay.
    void loadArena(const std::string& fixture = "arena.json") {
        const nlohmann::json doc = readFixture(fixture);
        for (const auto& o : doc["objects"]) {
            auto made = world_.instantiate(o, fixture);
            ASSERT_TRUE(made) << made.error();
        }
    }

    /// One object (a template include or a plain object) from data.
    engine::GameObject* spawn(const nlohmann::json& data, const std::string& source = "test") {
        auto made = world_.instantiate(data, source);
        EXPECT_TRUE(made) << made.error();
        return made ? made.value() : nullptr;
    }
    engine::GameObject* spawnTemplate(const std::string& path, const engine::Vec3& at) {
        return spawn({{"template", path}, {"position", {at.x, at.y, at.z}}}, path);
    }

    /// The player: tagged "Player" on its own layer, a walking capsule, the controller with its
    /// character and target point, and the magnet.
    Player addPlayer(const engine::Vec3& at) {
        Player p;
        p.object = world_.createObject("Player", nullptr, false);
        p.object->setTag("Player");
        p.object->setLayer(kPlayerLayer);
        p.object->transform().setPosition(at);
        p.object->addComponent<engine::CharacterMovement>();
        auto* capsule = p.object->addComponent<engine::CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        capsule->center = {0.0f, 0.9f, 0.0f};
        p.character = p.object->addComponent<engine::FirstPersonCharacter>();
        p.target = world_.createObject("TargetPoint", p.object);
        p.target->transform().setLocalPosition({0.0f, 1.0f, -0.8f});
        p.controller = p.object->addComponent<P_Controller>();
        p.controller->Character = p.character;
        p.controller->TargetPoint = p.target;
        p.magnet = p.object->addComponent<P_Magnet>();
        p.magnet->Radius = 6.0f;
        p.magnet->Mask = 1 << kItemLayer;
        p.object->setActive(true);
        return p;
    }

    void seconds(double s) { test::runFrames(world_, static_cast<int>(s / kFrame + 0.5), kFrame); }
    void frames(int n) { test::runFrames(world_, n, kFrame); }

private:
    test::TempDir dir_;
    std::unique_ptr<engine::SettingsStore> store_;
    engine::World world_;
};

/// Horizontal distance, the one that matters for things walking on the floor.
inline float flatDistance(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::length(engine::Vec2(a.x - b.x, a.z - b.z));
}

}  // namespace gameplay
