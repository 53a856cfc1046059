/*
 * Passes one registry to the Register function of each component included here. A new component of
 * this group needs both its include and its call.
 */
#include "kit/ui/KitUiTypes.h"

#include "kit/ui/PopupBase.h"
#include "kit/ui/PopupConfirm.h"
#include "kit/ui/Qx_ButtonEvents.h"
#include "kit/ui/Qx_ButtonNoEvents.h"
#include "kit/ui/Qx_ButtonSound.h"
#include "kit/ui/TabButton.h"
#include "kit/ui/TabContent.h"
#include "kit/ui/TabManager.h"

void registerKitUiTypes(engine::TypeRegistry& r) {
    PopupBase::Register(r);
    PopupConfirm::Register(r);
    Qx_ButtonEvents::Register(r);
    Qx_ButtonNoEvents::Register(r);
    Qx_ButtonSound::Register(r);
    TabButton::Register(r);
    TabContent::Register(r);
    TabManager::Register(r);
}
