/*
 * Builds the SDKs around one runtime, passes the app's background and foreground events to the ad
 * network, and pumps the runtime when a frame begins.
 */
#include "sdk/host/SdkHost.h"

#include "engine/core/World.h"
#include "engine/platform/AppEvents.h"

namespace sdk {

// Most SDKs keep only a reference to the runtime, so runtime_ must stay the first member: it is
// built first and destroyed last.
SdkHost::SdkHost(StandInConfig config, std::filesystem::path dataDir)
    : runtime_(std::make_shared<Runtime>(std::move(config), std::move(dataDir))),
      mediation_(std::make_unique<mediation::LocalMediation>(*runtime_)),
      adNetwork_(std::make_unique<adnetwork::LocalAdNetwork>(runtime_)),
      consent_(std::make_unique<consent::LocalConsent>(*runtime_)),
      analytics_(std::make_unique<analytics::LocalAnalytics>(*runtime_)),
      messaging_(std::make_unique<messaging::LocalMessaging>(*runtime_)),
      attribution_(std::make_unique<attribution::LocalAttribution>(*runtime_)),
      gameServices_(std::make_unique<gameservices::LocalGameServices>(*runtime_)) {
    appEvents_ = engine::AppEvents::subscribe([network = adNetwork_.get()](engine::AppEvent e) {
        if (e == engine::AppEvent::DidEnterBackground)
            network->appState().raise(adnetwork::AppState::Background);
        if (e == engine::AppEvent::DidEnterForeground)
            network->appState().raise(adnetwork::AppState::Foreground);
    });
}

SdkHost::~SdkHost() {
    // The handler holds a raw pointer to the ad network, so it must be gone before the members are
    // destroyed.
    engine::AppEvents::unsubscribe(appEvents_);
    // queued callbacks may refer to the SDKs; drop them while everything still exists
    runtime_->executor().clear();
    runtime_->scheduler().clear();
}

SdkHost* SdkHost::find() {
    engine::World* w = engine::World::current();
    return w ? w->subsystem<SdkHost>() : nullptr;
}

void SdkHost::beginFrame() {
    // Unscaled time keeps latencies and timers independent of the game's time scale.
    if (world) runtime_->pump(world->time().unscaledDeltaTime);
}

}  // namespace sdk
