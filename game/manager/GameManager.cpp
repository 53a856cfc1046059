/*
 * Prepares the run as the game scene wakes. The normal path loads the template of the map chosen
 * beforehand; the test path expects the map in the scene, may wipe the profile and names the map
 * itself. Both set the gun as weapon, and LevelManager later reads the same CurrentMapOwner in its
 * Start.
 */
#include "game/manager/GameManager.h"

#include <fmt/format.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/context/GameContext.h"
#include "game/saved/KeloSave.h"
#include "game/utils/SoundUtils.h"
#include "kit/pool/PrefapUtils.h"
#include "services/GameAnalytic.h"

void GameManager::Awake() {
    MonoBase::Awake();
    if (IsTest) {
        EnterTestMode();
    } else {
        LoadMap();
    }
    SoundUtils::GamePlay();
    // Comes after both branches because test mode creates the owner there. Without an owner no
    // event is sent.
    if (const auto& owner = GameContext::CurrentMapOwner) GameAnalytic::Play(owner->Id);
}

void GameManager::EnterTestMode() {
    if (engine::SettingsStore* store = world().settings()) {
        // Only a profile that holds the saved record is protected; one without it is wiped even
        // without permission.
        if (store->hasKey(KeloSave::Key) && !AllowWipeProfile) {
            engine::log::error(
                "[GameManager] test mode did not wipe the profile {}: it holds a saved record (ask for the "
                "wipe "
                "with --wipe-profile); playing on the record as it is",
                store->file().string());
        } else {
            // This empties the whole store, so a control map saved there goes too.
            store->deleteAll();
        }
    }
    // Both calls follow the wipe, which would erase anything they had stored before it.
    KeloSave::LoadKeloConfig();
    KeloSave::Init();
    GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{MapId, PlayId});
    GameContext::CurrentWeaponType = GameEnum::WeaponType::Gun;
}

void GameManager::LoadMap() {
    GameContext::CurrentWeaponType = GameEnum::WeaponType::Gun;
    // Static, so a failure from an earlier run would otherwise linger. It stays empty when no map
    // was chosen at all.
    MissingMap.clear();
    const auto& owner = GameContext::CurrentMapOwner;
    if (!owner) {
        engine::log::error("[GameManager] no map was chosen for this run: no map is loaded");
        return;
    }
    const std::string path = fmt::format("Map_{}", owner->Id);
    if (Brasko::PrefapUtils::LoadTemplate(path, true, nullptr)) return;
    MissingMap = path;
    // Tells an absent template from one that exists but failed to load.
    if (!world().resources().exists(path))
        engine::log::error("[GameManager] the map template \"{}\" is missing: the run has no map", path);
    else
        engine::log::error(
            "[GameManager] the map template \"{}\" could not be loaded (see above): the run has "
            "no map",
            path);
}

void GameManager::Register(engine::TypeRegistry& r) {
    r.add<GameManager>()
        .field("IsTest", &GameManager::IsTest)
        .field("MapId", &GameManager::MapId)
        .field("PlayId", &GameManager::PlayId)
        .field("IsEndGame", &GameManager::IsEndGame);
}
