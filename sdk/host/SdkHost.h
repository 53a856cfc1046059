#pragma once
#include <filesystem>
#include <memory>

#include "engine/core/Subsystem.h"
#include "sdk/adnetwork/LocalAdNetwork.h"
#include "sdk/analytics/LocalAnalytics.h"
#include "sdk/attribution/LocalAttribution.h"
#include "sdk/consent/LocalConsent.h"
#include "sdk/core/Runtime.h"
#include "sdk/gameservices/LocalGameServices.h"
#include "sdk/mediation/LocalMediation.h"
#include "sdk/messaging/LocalMessaging.h"

namespace sdk {

/// The SDKs of this process, plugged into the frame: each frame begins by advancing their clock
/// by the frame's real time and delivering their callbacks on the main thread. The platform's
/// background and foreground events reach the ad network's app-state notifications. The ads and
/// services layers find it with `find()`; without a host they behave as if no SDK ever answered.
class SdkHost : public engine::Subsystem {
public:
    SdkHost(StandInConfig config, std::filesystem::path dataDir);
    ~SdkHost() override;

    /// The host of the current world, or none.
    static SdkHost* find();

    void beginFrame() override;

    Runtime& runtime() { return *runtime_; }

    mediation::Mediation& mediation() { return *mediation_; }
    adnetwork::AdNetwork& adNetwork() { return *adNetwork_; }
    consent::Consent& consent() { return *consent_; }
    analytics::Analytics& analytics() { return *analytics_; }
    messaging::Messaging& messaging() { return *messaging_; }
    attribution::Attribution& attribution() { return *attribution_; }
    gameservices::GameServices& gameServices() { return *gameServices_; }

    /// The local implementations, for tests and tools that inspect them.
    mediation::LocalMediation& localMediation() { return *mediation_; }
    adnetwork::LocalAdNetwork& localAdNetwork() { return *adNetwork_; }
    consent::LocalConsent& localConsent() { return *consent_; }
    analytics::LocalAnalytics& localAnalytics() { return *analytics_; }
    messaging::LocalMessaging& localMessaging() { return *messaging_; }
    attribution::LocalAttribution& localAttribution() { return *attribution_; }

private:
    std::shared_ptr<Runtime> runtime_;
    std::unique_ptr<mediation::LocalMediation> mediation_;
    std::unique_ptr<adnetwork::LocalAdNetwork> adNetwork_;
    std::unique_ptr<consent::LocalConsent> consent_;
    std::unique_ptr<analytics::LocalAnalytics> analytics_;
    std::unique_ptr<messaging::LocalMessaging> messaging_;
    std::unique_ptr<attribution::LocalAttribution> attribution_;
    std::unique_ptr<gameservices::LocalGameServices> gameServices_;
    int appEvents_ = 0;
};

}  // namespace sdk
