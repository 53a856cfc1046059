/*
 * Fills the global type registry with the component types of the engine, the kit, the services and
 * the game, then connects the sound to the first run. It must run before a scene that uses these
 * types is loaded.
 */
#include "app/Registration.h"

#include "ads/AdsComponents.h"
#include "engine/core/TypeRegistry.h"
#include "engine/modules/EngineComponents.h"
#include "game/manager/GameplayTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/scenes/MenuTypes.h"
#include "game/ui/GameUiTypes.h"
#include "game/utils/SoundFirstRun.h"
#include "kit/KitOnlineComponents.h"
#include "kit/manager/SoundManager.h"
#include "kit/ui/KitUiTypes.h"
#include "services/ServicesComponents.h"

void registerAllComponentTypes() {
    static bool done = false;
    // Later calls return here, so callers need not know whether the types are already registered.
    if (done) return;
    done = true;
    engine::TypeRegistry& r = engine::TypeRegistry::global();
    engine::registerEngineComponents(r);
    Brasko::SoundManager::Register(r);
    registerKitOnlineComponents(r);
    registerServicesComponents(r);
    registerAdsComponents(r);
    registerKitUiTypes(r);
    registerGameplayTypes(r);
    registerPlayerTypes(r);
    registerGameUiTypes(r);
    registerMenuTypes(r);
    connectSoundToFirstRun();
}
