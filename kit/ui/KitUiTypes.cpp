#include "kit/ui/KitUiTypes.h"

#include "kit/ui/PopupBase.h"
#include "kit/ui/PopupConfirm.h"

void registerKitUiTypes(engine::TypeRegistry& r) {
    PopupBase::Register(r);
    PopupConfirm::Register(r);
}
