#include "game/slots/SettingBase.h"

#include "engine/core/TypeRegistry.h"

void SettingBase::Register(engine::TypeRegistry& r) {
    r.add<SettingBase>();
}
