#include "app/Registration.h"

#include "ads/AdsComponents.h"
#include "engine/core/TypeRegistry.h"
#include "kit/KitOnlineComponents.h"
#include "services/ServicesComponents.h"
#include "engine/animation/Animations.h"
#include "engine/ui/UiSystem.h"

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
}
