#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdsComponents.h"
#include "ads/AdsManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/component/ScpSlot.h"
#include "game/context/GameContext.h"
#include "game/manager/GameManager.h"
#include "game/manager/LevelManager.h"
#include "game/saved/GameModels.h"
#include "game/saved/KeloSave.h"
#include "game/saved/MapModels.h"
#include "game/ui/GameUiTypes.h"
#include "kit/KitOnlineComponents.h"
#include "kit/ui/KitUiTypes.h"
#include "sdk/host/SdkHost.h"
#include "services/ServicesComponents.h"
#include "tests/game/support/RunFakes.h"
#include "tests/support/TestSupport.h"

namespace run_test {

/// One frame of game time; exact in binary, so the clock's whole seconds and the popups' 2.5 s
/// fall on frame boundaries.
constexpr double kFrame = 0.125;

/// The game scene's HUD and popups from their real templates, on a fresh profile with its saved
/// record, playing a chosen map and difficulty level. The level manager and the player are the
/// stand-ins of RunFakes; an object named "HudControls" stands for the HUD buttons of the player.
class RunScene {
public:
    test::TempDir dir;
    std::unique_ptr<engine::SettingsStore> store = engine::SettingsStore::open(dir.path() / "profile.db");
    engine::World world{engine::WorldOptions{test::resourceDir(), store.get(), 7}};
    engine::GameObject* hudControls = nullptr;

    RunScene() {
        static const bool registered = [] {
            engine::TypeRegistry& r = engine::TypeRegistry::global();
            engine::ui::registerUiComponents(r);
            registerKitUiTypes(r);
            registerGameUiTypes(r);
            ScpSlot::Register(r);
            // What the menu and loading scenes hold, so that leaving the run really loads them.
            registerAdsComponents(r);
            registerServicesComponents(r);
            registerKitOnlineComponents(r);
            return true;
        }();
        (void)registered;
        RunFakes::Reset();
        KeloSave::Init();
        hudControls = world.createObject("HudControls");
        world.createObject("ButtonAttack", hudControls);
        for (const char* t : {"templates/ui/HudRun", "templates/ui/PopupWin", "templates/ui/PopupLose"}) {
            auto made = world.instantiate(t);
            EXPECT_TRUE(made) << made.error();
        }
    }

    /// Plays `mapId` at difficulty level `playId`: the live saved owner of the map, unlocked if
    /// need be, and the level manager's level from the catalogue.
    void play(int mapId, int playId) {
        MapModels::Unlock(mapId);
        auto owner = MapModels::GetOwner(mapId);
        ASSERT_TRUE(owner);
        owner->PlayId = playId;
        GameContext::CurrentMapOwner = owner;
        const MapConfig* config = MapModels::GetConfig(mapId);
        ASSERT_TRUE(config);
        ASSERT_LT(static_cast<size_t>(playId), config->MapPlays.size());
        LevelManager::Instance().MapPlay = config->MapPlays[static_cast<size_t>(playId)];
    }

    /// The local SDKs answering in `mode`, and an ads manager that has had time to load its ads.
    void withAds(sdk::Mode mode) {
        sdk::StandInConfig config;
        config.mode = mode;
        world.addSubsystem(std::make_unique<sdk::SdkHost>(config, dir.path()));
        engine::GameObject* o = world.createObject("AdsManager", nullptr, false);
        AdsManager* ads = o->addComponent<AdsManager>();
        ads->AdRewardId = "test-rewarded";
        ads->AdInterId = "test-inter";
        ads->AdBannerId = "test-banner";
        ads->AdMRecId = "test-mrec";
        o->setActive(true);
        runFor(3.0);
    }

    void runFor(double seconds) { test::runFrames(world, static_cast<int>(seconds / kFrame + 0.5), kFrame); }

    /// The object at a "Root/Child/..." path, shown or not.
    engine::GameObject* object(const std::string& path) const {
        const size_t slash = path.find('/');
        for (engine::GameObject* root : world.roots()) {
            if (root->name() != path.substr(0, slash) || root->isDestroyRequested()) continue;
            if (slash == std::string::npos) return root;
            if (engine::GameObject* o = root->findChild(path.substr(slash + 1))) return o;
        }
        ADD_FAILURE() << "no object at " << path;
        return nullptr;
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
