#pragma once
// A headless run around the real player: the yard of tests/data/gameplay with real Bullet and
// Detour, the player and HUD control templates of the game, the run HUD and lose popup, the sound
// manager on a loopback device, and input fed through the input subsystem as a window would.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/Animations.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSubsystem.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/pool/SpawnPool.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"
#include "game/component/ScpSlot.h"
#include "game/context/GameContext.h"
#include "game/enemy/Enemy.h"
#include "game/manager/GameManager.h"
#include "game/manager/GameplayTypes.h"
#include "game/player/P_Controller.h"
#include "game/player/PlayerTypes.h"
#include "game/ui/GameUiTypes.h"
#include "kit/manager/SoundManager.h"
#include "kit/ui/KitUiTypes.h"
#include "tests/support/TestSupport.h"

namespace playerworld {

inline constexpr double kFrame = 1.0 / 60.0;
inline constexpr int kMonsterLayer = 10;

/// Input as the window hands it over: the events queued for the next frame.
class QueuedInput : public engine::InputSource {
public:
    std::deque<engine::InputEvent> next;
    void pump(engine::InputState& state) override {
        while (!next.empty()) {
            state.apply(next.front());
            next.pop_front();
        }
    }
};

inline void registerTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    engine::registerPhysicsComponents(r);
    engine::registerNavigationComponents(r);
    engine::registerAnimationComponents(r);
    engine::registerRenderComponents(r);
    engine::registerPoolComponents(r);
    engine::registerAudioComponents(r);
    engine::ui::registerUiComponents(r);
    Brasko::SoundManager::Register(r);
    registerKitUiTypes(r);
    registerGameUiTypes(r);
    ScpSlot::Register(r);
    registerGameplayTypes(r);
    registerPlayerTypes(r);
}

class PlayerWorld {
public:
    explicit PlayerWorld(uint64_t seed = 7)
        : store_(engine::SettingsStore::open(dir_.path() / "profile.db").valueOr(nullptr)),
          world_(engine::WorldOptions{test::resourceDir(), store_.get(), seed}) {
        registerTypes();
        store_->setInt("sound", 1);
        world_.addSubsystem(std::make_unique<engine::InputSubsystem>(&input_));
        world_.addSubsystem(std::make_unique<engine::PhysicsSystem>());
        world_.addSubsystem(std::make_unique<engine::NavigationSystem>());
        engine::ui::UiSystem& ui = engine::ui::UiSystem::of(world_);
        ui.setInput(&world_.subsystem<engine::InputSubsystem>()->state());
        engine::Animations::of(world_);
        engine::Tweens::of(world_);
        engine::registerRenderAssetKinds(world_);
        engine::AudioOptions audio;
        audio.output = engine::AudioOutput::Loopback;
        engine::AudioSystem::install(world_, audio);
        GameContext::CurrentWeaponType = GameEnum::WeaponType::Gun;
        // The game manager of the game scene. Made here, before a map is chosen, it loads none;
        // without it the first look-up would make a bare one, which loads the chosen map.
        const auto chosen = std::exchange(GameContext::CurrentMapOwner, nullptr);
        world_.createObject("GameManager")->addComponent<GameManager>();
        GameContext::CurrentMapOwner = chosen;
    }
    ~PlayerWorld() { GameContext::CurrentMapOwner.reset(); }

    engine::World& world() { return world_; }
    engine::SettingsStore& store() { return *store_; }

    /// Plays map `mapId` (the loadout shows its gun).
    static void playOn(int mapId, int playId = 0) {
        GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{mapId, playId});
    }

    /// The yard: ground, a wall across the middle, its navigation mesh and the effect pool.
    void loadArena() {
        std::ifstream in(test::dataDir() / "gameplay" / "arena.json");
        ASSERT_TRUE(in);
        const nlohmann::json doc = nlohmann::json::parse(in);
        for (const auto& o : doc["objects"]) spawn(o, "arena.json");
    }

    /// The game's player at `at`, its HUD controls and the sound manager; with `hud`, also the
    /// run HUD (the banner), a stand-in for the HUD buttons and the lose popup.
    P_Controller* loadPlayer(const engine::Vec3& at, bool hud = false) {
        spawn({{"template", "sound/SoundManager"}}, "sound");
        player = spawn({{"template", "templates/player/Player"}, {"position", {at.x, at.y, at.z}}}, "Player");
        spawn({{"template", "templates/ui/HudControls"}}, "HudControls");
        if (hud) {
            spawn({{"template", "templates/ui/HudRun"}}, "HudRun");
            world_.createObject("HudButtonsPanel", world_.createObject("HudButtons"));
            spawn({{"template", "templates/ui/PopupLose"}}, "PopupLose");
        }
        return player ? player->getComponent<P_Controller>() : nullptr;
    }

    engine::GameObject* spawn(const nlohmann::json& data, const std::string& source = "test") {
        auto made = world_.instantiate(data, source);
        EXPECT_TRUE(made) << made.error();
        return made ? made.value() : nullptr;
    }

    /// A monster of the CITY template that stands still until it is provoked.
    Enemy* addMonster(const engine::Vec3& at, int hp = 1000) {
        engine::GameObject* o = spawn(
            {{"template", "templates/enemy/Monster_City"}, {"position", {at.x, at.y, at.z}}}, "monster");
        if (!o) return nullptr;
        Enemy* e = o->getComponent<Enemy>();
        e->IsPatrol = false;
        e->IsDetect = false;
        e->Hp = hp;
        return e;
    }

    /// A static box (a wall, a crate) the gun's ray can strike.
    engine::GameObject* addBox(const engine::Vec3& at, const engine::Vec3& size) {
        return spawn({{"name", "Box"},
                      {"position", {at.x, at.y, at.z}},
                      {"components", {{{"type", "BoxCollider"}, {"size", {size.x, size.y, size.z}}}}}});
    }

    engine::FirstPersonCharacter* character() const {
        return player ? player->getComponent<engine::FirstPersonCharacter>() : nullptr;
    }
    /// Turns the player to face `degrees` of yaw and `pitch` at once.
    void face(float yaw, float pitch = 0.0f) {
        character()->setYaw(yaw);
        character()->setPitch(pitch);
    }

    // Input, applied at the start of the next frame.
    void press(engine::Key k) { input_.next.push_back(engine::InputEvent::keyDown(k)); }
    void release(engine::Key k) { input_.next.push_back(engine::InputEvent::keyUp(k)); }
    void send(const engine::InputEvent& e) { input_.next.push_back(e); }
    void tapKey(engine::Key k) {
        press(k);
        frames(1);
        release(k);
        frames(1);
    }

    void seconds(double s) { test::runFrames(world_, static_cast<int>(s / kFrame + 0.5), kFrame); }
    void frames(int n) { test::runFrames(world_, n, kFrame); }

    /// How many sound players of the sound manager play `clip` now.
    int playing(const std::string& clip) {
        engine::GameObject* pool = world_.find("SoundManager/Pool_Sound");
        if (!pool) return 0;
        int n = 0;
        for (engine::GameObject* p : pool->children()) {
            auto* s = p->getComponent<engine::AudioSource>();
            if (p->activeSelf() && s && s->isPlaying() && s->clip.name == clip) ++n;
        }
        return n;
    }

    /// Instances of an effect now handed out by the pool "Pools" (they stay under its object).
    int effectsOut(const std::string& effectName) {
        engine::GameObject* pools = world_.find("Pools");
        int n = 0;
        if (pools)
            for (engine::GameObject* o : pools->children())
                if (o->name() == effectName && o->activeSelf()) ++n;
        return n;
    }

    engine::GameObject* player = nullptr;

private:
    test::TempDir dir_;
    std::unique_ptr<engine::SettingsStore> store_;
    QueuedInput input_;
    engine::World world_;
};

}  // namespace playerworld
