#pragma once
// The run's HUD and popups from their real templates in a headless gameplay world: the fixture
// yard, a map with its level manager and monsters, the player, a fresh profile with its saved
// record, and (on request) the ads stand-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdsComponents.h"
#include "ads/AdsManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/pool/SpawnPool.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/context/GameContext.h"
#include "game/enemy/Enemy.h"
#include "game/manager/GameManager.h"
#include "game/manager/LevelManager.h"
#include "game/player/P_Callback.h"
#include "game/saved/GameModels.h"
#include "game/saved/KeloSave.h"
#include "game/saved/MapModels.h"
#include "game/scenes/MenuTypes.h"
#include "game/ui/GameUiTypes.h"
#include "kit/KitOnlineComponents.h"
#include "kit/manager/SoundManager.h"
#include "kit/ui/KitUiTypes.h"
#include "sdk/host/SdkHost.h"
#include "services/ServicesComponents.h"
#include "tests/game/support/GameplayWorld.h"
#include "tests/support/TestSupport.h"

namespace run_test {

/// One frame of game time; exact in binary, so the clock's whole seconds and the popups' 2.5 s
/// fall on frame boundaries.
constexpr double kFrame = 0.125;

/// Where the monsters of a Hunter map stand: the far side of the yard's wall from the player.
inline const std::vector<engine::Vec3> kHunterSpots{{-12, 0, -12}, {-12, 0, -6}, {-12, 0, 0}, {-12, 0, 6}};

class RunScene {
public:
    test::TempDir sdkDir;
    gameplay::GameplayWorld g;
    engine::World& world = g.world();
    engine::SettingsStore* store = &g.store();
    engine::GameObject* hudControls = nullptr;
    gameplay::Player player;

    RunScene() {
        static const bool registered = [] {
            engine::TypeRegistry& r = engine::TypeRegistry::global();
            engine::ui::registerUiComponents(r);
            registerKitUiTypes(r);
            registerGameUiTypes(r);
            // What the menu and loading scenes hold, so that leaving the run really loads them.
            registerAdsComponents(r);
            registerServicesComponents(r);
            registerKitOnlineComponents(r);
            engine::registerAudioComponents(r);
            engine::registerPoolComponents(r);
            Brasko::SoundManager::Register(r);
            registerMenuTypes(r);
            return true;
        }();
        (void)registered;
        // The subsystems the game's runner installs before the scene loads.
        engine::Tweens::of(world);
        engine::ui::UiSystem::of(world);
        KeloSave::Init();
        // The player's death notification, which brings up the banner.
        world.createObject("PlayerCallback")->addComponent<P_Callback>();
        // Stand for the player's HUD controls and buttons, which the banner and the popups hide.
        hudControls = world.createObject("HudControls");
        world.createObject("ButtonAttack", hudControls);
        world.createObject("HudButtonsPanel", world.createObject("HudButtons"));
        for (const char* t : {"templates/ui/HudRun", "templates/ui/PopupWin", "templates/ui/PopupLose"}) {
            auto made = world.instantiate(t);
            EXPECT_TRUE(made) << made.error();
        }
    }

    /// Plays `mapId` at difficulty level `playId` (the live saved owner of the map, unlocked if
    /// need be) on the fixture yard: map 0 is the fixture Chase map with its 17 energy points and
    /// one calm monster, map 50 a Hunter map with `hunters` monsters. Runs the first frame, in
    /// which the level manager starts and opens the mode's intro.
    void play(int mapId, int playId, int hunters = 3) {
        MapModels::Unlock(mapId);
        auto owner = MapModels::GetOwner(mapId);
        ASSERT_TRUE(owner);
        owner->PlayId = playId;
        GameContext::CurrentMapOwner = owner;
        g.loadArena();
        if (mapId == 0) {
            g.spawn(gameplay::readFixture("chase_map.json"), "chase_map.json");
        } else {
            g.spawn({{"name", "Map_Hunt"}, {"components", {{{"type", "LevelManager"}}}}});
            for (int i = 0; i < hunters; ++i)
                g.spawnTemplate("templates/enemy/Monster_Hunt", kHunterSpots.at(i));
        }
        player = g.addPlayer({15, 0, 15});
        world.frame(kFrame);
    }

    std::vector<Enemy*> monsters() const { return world.findObjectsOfType<Enemy>(); }
    /// The energy items the level manager placed, and how many of them are showing.
    int itemsShown() const {
        int n = 0;
        for (const auto& i : LevelManager::Instance().EnergyList()) n += i && i->activeInHierarchy() ? 1 : 0;
        return n;
    }
    /// Walks the player into the next item still showing; the pickup happens in the physics step.
    void collectOne() {
        for (const auto& i : LevelManager::Instance().EnergyList()) {
            if (!i || !i->activeInHierarchy()) continue;
            player.character->teleport(i->transform().position() - engine::Vec3(0, 0.9f, 0));
            for (int f = 0; f < 10 && i->activeInHierarchy(); ++f) world.frame(1.0 / 60.0);
            EXPECT_FALSE(i->activeInHierarchy()) << "the item was not picked up";
            return;
        }
        ADD_FAILURE() << "no item left to collect";
    }

    /// The local SDKs answering in `mode`, and an ads manager that has had time to load its ads.
    void withAds(sdk::Mode mode) {
        sdk::StandInConfig config;
        config.mode = mode;
        world.addSubsystem(std::make_unique<sdk::SdkHost>(config, sdkDir.path()));
        engine::GameObject* o = world.createObject("AdsManager", nullptr, false);
        AdsManager* ads = o->addComponent<AdsManager>();
        ads->AdRewardId = "test-rewarded";
        ads->AdInterId = "test-inter";
        ads->AdBannerId = "test-banner";
        ads->AdMRecId = "test-mrec";
        o->setActive(true);
        runFor(3.0);
    }

    /// The game's sound manager on a loopback device, with music and effects switched on.
    void withSound() {
        store->setInt("music", 1);
        store->setInt("sound", 1);
        engine::AudioOptions audio;
        audio.output = engine::AudioOutput::Loopback;
        engine::AudioSystem::install(world, audio);
        world.createObject("Listener")->addComponent<engine::AudioListener>();
        auto made = world.instantiate("sound/SoundManager");
        ASSERT_TRUE(made) << made.error();
    }
    /// Does `act` (if any), then runs `seconds` of frames, and counts the times the clip `clip`
    /// started on a sound player meanwhile.
    int soundsStarted(const std::string& clip, double seconds, const std::function<void()>& act = {}) {
        int started = 0;
        auto playingNow = [&] {
            std::vector<engine::GameObject*> out;
            if (engine::GameObject* pool = world.find("SoundManager/Pool_Sound"))
                for (engine::GameObject* p : pool->children()) {
                    auto* source = p->getComponent<engine::AudioSource>();
                    if (p->activeSelf() && source && source->isPlaying() && source->clip.name == clip)
                        out.push_back(p);
                }
            return out;
        };
        std::vector<engine::GameObject*> before = playingNow();
        if (act) act();
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int f = 0; f <= frames; ++f) {
            std::vector<engine::GameObject*> now = playingNow();
            for (engine::GameObject* p : now)
                if (std::find(before.begin(), before.end(), p) == before.end()) ++started;
            before = std::move(now);
            if (f < frames) world.frame(kFrame);
        }
        return started;
    }

    void runFor(double seconds) { test::runFrames(world, static_cast<int>(seconds / kFrame + 0.5), kFrame); }

    /// The object at a "Root/Child/..." path, shown or not.
    engine::GameObject* object(const std::string& path) const {
        engine::GameObject* o = test::objectAt(world, path);
        if (!o) ADD_FAILURE() << "no object at " << path;
        return o;
    }
    /// Active in its hierarchy: what the player can see.
    bool shown(const std::string& path) const {
        engine::GameObject* o = object(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) const {
        engine::GameObject* o = object(path);
        auto* t = o ? o->getComponent<engine::ui::Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    int money() const { return GameModels::GetData() ? GameModels::GetData()->Money : -1; }
};

}  // namespace run_test
