#include "app/Registration.h"

#include "ads/AdsComponents.h"
#include "engine/core/TypeRegistry.h"
#include "kit/KitOnlineComponents.h"
#include "services/ServicesComponents.h"

void registerAllComponentTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    [[maybe_unused]] engine::TypeRegistry& r = engine::TypeRegistry::global();
    registerKitOnlineComponents(r);
    registerServicesComponents(r);
    registerAdsComponents(r);
}
