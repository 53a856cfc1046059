#pragma once
// The game as the runner puts it together, headless: the registered types of the executable, a
// settings store in a temporary folder, the local SDKs, input, physics, navigation, audio on a
// loopback device and the interface, on the build's resources. Scenes load by name, frames step
// at a fixed time, and the interface is tapped through its real hit test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Registration.h"
#include "engine/animation/Animations.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSubsystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/context/Constants.h"
#include "game/context/GameContext.h"
#include "game/saved/GameModels.h"
#include "game/saved/KeloSave.h"
#include "game/saved/MapModels.h"
#include "sdk/host/SdkHost.h"
#include "sdk/mediation/LocalMediation.h"
#include "tests/support/TestSupport.h"

namespace flow {

/// One frame of game time, exact in binary so that the scenes' waits fall on frame boundaries.
inline constexpr double kFrame = 1.0 / 64.0;

/// The local SDKs of a test: everything answers, consent is not asked for, ads run `adSeconds`.
inline sdk::StandInConfig standIns(sdk::Mode mode = sdk::Mode::Fill, double adSeconds = 1.0) {
    sdk::StandInConfig c;
    c.mode = mode;
    c.geography = "other";
    c.rewardedSeconds = adSeconds;
    c.interstitialSeconds = adSeconds;
    c.appOpenSeconds = adSeconds;
    c.closeButtonSeconds = 0.0;
    return c;
}

class FlowWorld {
public:
    test::TempDir dir;
    std::unique_ptr<engine::SettingsStore> store =
        engine::SettingsStore::openProfile(dir.path()).valueOr(nullptr);
    std::unique_ptr<engine::World> world;
    engine::InputSubsystem* input = nullptr;
    sdk::SdkHost* host = nullptr;

    explicit FlowWorld(const sdk::StandInConfig& config = standIns()) {
        GameContext::CurrentMapOwner.reset();
        GameContext::CurrentWeaponType = GameEnum::WeaponType::None;
        GameContext::IsSplashScreen = false;
        make(config);
    }

    /// A new world on the same settings store: the next launch of the game.
    void make(const sdk::StandInConfig& config = standIns()) {
        world.reset();
        registerAllComponentTypes();
        world = std::make_unique<engine::World>(engine::WorldOptions{test::resourceDir(), store.get(), 7});
        engine::registerRenderAssetKinds(*world);
        input = world->addSubsystem(std::make_unique<engine::InputSubsystem>());
        world->addSubsystem(std::make_unique<engine::PhysicsSystem>());
        world->addSubsystem(std::make_unique<engine::NavigationSystem>());
        engine::AudioOptions audio;
        audio.output = engine::AudioOutput::Loopback;
        engine::AudioSystem::install(*world, audio);
        host = world->addSubsystem(std::make_unique<sdk::SdkHost>(config, dir.path()));
        engine::Tweens::of(*world);
        engine::Animations::of(*world);
        engine::ui::UiSystem::of(*world).setInput(&input->state());
    }

    ~FlowWorld() {
        if (world) engine::ui::UiSystem::of(*world).setInput(nullptr);
    }

    /// Loads a scene now, as the game's start does.
    void load(const std::string& scene) { ASSERT_TRUE(world->loadSceneNow(scene)) << scene; }
    /// The saved record of a fresh profile, as the splash scene makes it, and then `scene`.
    void startIn(const std::string& scene) {
        KeloSave::Init();
        load(scene);
    }

    /// A run of the map from the menu's choice: its live saved owner (unlocked if need be) and the
    /// gun, then the game scene.
    void startRun(int mapId) {
        KeloSave::Init();
        MapModels::Unlock(mapId);
        GameContext::CurrentMapOwner = MapModels::GetOwner(mapId);
        GameContext::CurrentWeaponType = GameEnum::WeaponType::Gun;
        load(Constants::GameScene);
        run(0.25);
    }

    void run(double seconds) { test::runFrames(*world, static_cast<int>(seconds / kFrame + 0.5), kFrame); }
    /// Steps until `done` holds, at most `limit` seconds; the game time then, or -1.
    template <typename Done>
    double runUntil(Done done, double limit) {
        const double start = world->time().time;
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            world->frame(kFrame);
            if (done()) return world->time().time - start;
        }
        return -1.0;
    }
    /// Frame time until the active scene is `scene`, at most `limit` seconds; -1 when it never is.
    double timeUntilScene(const std::string& scene, double limit) {
        return runUntil([&] { return world->activeSceneName() == scene; }, limit);
    }

    /// Plays input script steps from the next frame on ("f0 key H tap").
    void play(const std::string& steps) {
        auto script = engine::InputScript::parse(steps, "test");
        ASSERT_TRUE(script) << script.error();
        input->setScript(*script);
    }

    /// The object at a "Root/Child/..." path of a live root, shown or not; null when there is none.
    engine::GameObject* object(const std::string& path) const { return test::objectAt(*world, path); }
    template <typename T>
    T* component(const std::string& path) const {
        engine::GameObject* o = object(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    /// Active in its hierarchy: what the player can see.
    bool shown(const std::string& path) const {
        engine::GameObject* o = object(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) const {
        auto* t = component<engine::ui::Text>(path);
        return t ? t->text : "<no text at " + path + ">";
    }
    std::string sprite(const std::string& path) const {
        auto* i = component<engine::ui::Image>(path);
        return i ? i->sprite.name : "<no image at " + path + ">";
    }
    /// Taps the middle of a shown element through the interface's hit test, as a finger would:
    /// whatever lies on top of it there takes the tap.
    void tap(const std::string& path) {
        engine::GameObject* o = object(path);
        ASSERT_TRUE(o) << "no object at " << path;
        auto& ui = engine::ui::UiSystem::of(*world);
        const auto node = ui.nodeOf(*o);
        ASSERT_TRUE(node && node->visible) << path << " is not on screen";
        const engine::Vec4 r = node->screenRect();
        ui.tap({r.x + r.z / 2, r.y + r.w / 2});
    }

    /// Whether the mediation SDK shows an inline ad (banner or medium rectangle) of that unit.
    bool inlineShown(const std::string& unitId) { return host->localMediation().inlineVisible(unitId); }

    int money() const { return GameModels::GetData() ? GameModels::GetData()->Money : -1; }
    void setMoney(int money) { GameModels::SetMoney(money - this->money()); }
};

}  // namespace flow
