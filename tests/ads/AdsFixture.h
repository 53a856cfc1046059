#pragma once
#include "ads/AdsCapping.h"
#include "ads/AdsComponents.h"
#include "ads/AdsManager.h"
#include "ads/SavedAdsFlag.h"
#include "engine/core/TypeRegistry.h"
#include "game/context/GameContext.h"
#include "kit/KitOnlineComponents.h"
#include "services/FirebaseExecute.h"
#include "services/ServicesComponents.h"
#include "tests/support/sdk/ServicesWorld.h"

namespace test {

/// The services world with the process-wide flags of the ads layer back at their start values.
class AdsFixture : public ServicesWorld {
protected:
    void SetUp() override {
        static const bool registered = [] {
            auto& r = engine::TypeRegistry::global();
            registerKitOnlineComponents(r);
            registerServicesComponents(r);
            registerAdsComponents(r);
            return true;
        }();
        (void)registered;
        FirebaseExecute::isFirebaseInitialized = false;
        AdsCapping::IsCanShowInter = false;
        KeloSave::KeloConfig.reset();
        GameContext::IsSplashScreen = false;
        ServicesWorld::SetUp();
    }
    void TearDown() override { KeloSave::KeloConfig.reset(); }

public:
    /// The saved record's ad-removal flag (a fresh record in memory; nothing is stored).
    static void SetRemoveAds(bool on) {
        KeloSave::KeloConfig = std::make_shared<KeloConfig>();
        KeloSave::KeloConfig->IsRemoveAds = on;
    }

protected:
    /// Starts analytics as the bootstrap does, so that the events waiting for it are stored.
    void startAnalytics() {
        add<FirebaseExecute>("FirebaseExecute");
        run(1.0);
        ASSERT_TRUE(FirebaseExecute::isFirebaseInitialized);
    }

    AdsManager* addManager(bool isOff = false) {
        return add<AdsManager>("AdsManager", [isOff](AdsManager& m) {
            m.IsOff = isOff;
            m.AdRewardId = "rewarded";
            m.AdInterId = "inter";
            m.AdBannerId = "banner";
            m.AdMRecId = "mrec";
        });
    }

    sdk::mediation::LocalMediation& mediation() { return host->localMediation(); }
};

}  // namespace test
