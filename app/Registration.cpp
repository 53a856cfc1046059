#include "app/Registration.h"

#include "ads/AdsComponents.h"
#include "engine/core/TypeRegistry.h"
#include "kit/KitOnlineComponents.h"
#include "services/ServicesComponents.h"
#include "engine/animation/Animations.h"
#include "engine/ui/UiSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/pool/SpawnPool.h"
#include "game/utils/SoundFirstRun.h"
#include "kit/manager/SoundManager.h"

void registerAllComponentTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    [[maybe_unused]] engine::TypeRegistry& r = engine::TypeRegistry::global();
    registerKitOnlineComponents(r);
    registerServicesComponents(r);
    registerAdsComponents(r);
    engine::registerAnimationComponents(r);
    engine::ui::registerUiComponents(r);
    engine::registerAudioComponents(r);
    engine::registerPoolComponents(r);
    Brasko::SoundManager::Register(r);
    connectSoundToFirstRun();
}
