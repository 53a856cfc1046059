/*
 * Forwards sign-in to the active SocialPlatform and registers the manager's fields; without a
 * platform the callback is dropped uncalled.
 */
#include "kit/manager/GPSManager.h"

#include "engine/core/TypeRegistry.h"
#include "kit/manager/SocialPlatform.h"

namespace Brasko {

void GPSManager::Authenticate(std::function<void()> callback) {
    SocialPlatform* platform = SocialPlatform::Active();
    if (!platform) return;
    platform->Authenticate(
        [self = engine::Ref<GPSManager>(this), callback = std::move(callback)](bool success) {
            // The answer may come after the manager is destroyed; self then reads as none and the
            // callback is skipped.
            if (success && self && callback) callback();
        });
}

void GPSManager::Register(engine::TypeRegistry& r) {
    r.add<GPSManager>()
        .field("IsActive", &GPSManager::IsActive)
        .field("IsAuthenticate", &GPSManager::IsAuthenticate)
        .field("LeaderBoards", &GPSManager::LeaderBoards);
}

}  // namespace Brasko
