/*
 * Adds the online component types to the given registry by calling each one's own Register.
 */
#include "kit/KitOnlineComponents.h"

#include "kit/http/HTTPClientMain.h"
#include "kit/manager/GPSManager.h"
#include "kit/misc/KeloExecute.h"

void registerKitOnlineComponents(engine::TypeRegistry& r) {
    KeloGame::HTTPClientMain::Register(r);
    KeloGame::KeloExecute::Register(r);
    Brasko::GPSManager::Register(r);
}
