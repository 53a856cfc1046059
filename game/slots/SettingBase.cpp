/*
 * Gives the switch rows one shared way to write their state, skipping a missing text.
 */
#include "game/slots/SettingBase.h"

#include "engine/core/TypeRegistry.h"

void SettingBase::Register(engine::TypeRegistry& r) {
    r.add<SettingBase>();
}

void SettingBase::ShowState(const engine::Ref<engine::ui::Text>& text, bool on) {
    if (engine::ui::Text* t = text.get()) t->setText(on ? "ON" : "OFF");
}
