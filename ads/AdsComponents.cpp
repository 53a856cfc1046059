/*
 * Passes one TypeRegistry to the Register function of each advertising component, so a new
 * component of this layer needs its own line here.
 */
#include "ads/AdsComponents.h"

#include "ads/AdmobInterBackfill.h"
#include "ads/AdsAppOpenAds.h"
#include "ads/AdsCapping.h"
#include "ads/AdsManager.h"
#include "ads/AdsOpenAdsSplashScreen.h"
#include "ads/AdsShow.h"
#include "ads/UMP_Admob.h"

void registerAdsComponents(engine::TypeRegistry& r) {
    AdsManager::Register(r);
    AdsCapping::Register(r);
    AdsShow::Register(r);
    AdsAppOpenAds::Register(r);
    AdsOpenAdsSplashScreen::Register(r);
    AdmobInterBackfill::Register(r);
    UMP_Admob::Register(r);
}
