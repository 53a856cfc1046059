/*
 * Starts attribution through the SDK host, in a fixed order: the ad-revenue add-on, then init with
 * the key, then start; without a host it does nothing.
 */
#include "services/AppflyerManager.h"

#include "engine/core/TypeRegistry.h"
#include "sdk/host/SdkHost.h"

void AppflyerManager::start() {
    sdk::SdkHost* host = sdk::SdkHost::find();
    if (!host) return;
    auto& attribution = host->attribution();
    attribution.startAdRevenue({});
    attribution.init(Key, "", {});
    attribution.start();
}

void AppflyerManager::Register(engine::TypeRegistry& r) {
    r.add<AppflyerManager>()
        .field("Key", &AppflyerManager::Key)
        .field("IOSAppID", &AppflyerManager::IOSAppID);
}
