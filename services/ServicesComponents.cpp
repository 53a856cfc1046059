/*
 * Registers the component types, then makes one platform object the active social interface; being
 * static, it outlives this call.
 */
#include "services/ServicesComponents.h"

#include "services/AppflyerManager.h"
#include "services/FirebaseExecute.h"
#include "services/GameServicesPlatform.h"

void registerServicesComponents(engine::TypeRegistry& r) {
    FirebaseExecute::Register(r);
    AppflyerManager::Register(r);
    static GameServicesPlatform platform;
    Brasko::SocialPlatform::SetActive(&platform);
}
