#include "game/slots/SettingToggleSlot.h"

#include "engine/core/TypeRegistry.h"
#include "game/utils/SettingUtils.h"

void SettingToggleSlot::Show() {
    const bool on = SettingUtils::IsOn(Key);
    if (engine::ui::Image* icon = Icon.get()) icon->setSprite(on ? SpriteOn : SpriteOff);
    if (engine::ui::Text* state = TxtState.get()) state->setText(on ? "ON" : "OFF");
}

void SettingToggleSlot::OnClick() {
    if (Key.empty()) return;
    SettingUtils::SetOn(Key, !SettingUtils::IsOn(Key));
    Show();
}

void SettingToggleSlot::Register(engine::TypeRegistry& r) {
    r.add<SettingToggleSlot>()
        .field("Key", &SettingToggleSlot::Key)
        .field("Icon", &SettingToggleSlot::Icon)
        .field("SpriteOn", &SettingToggleSlot::SpriteOn)
        .field("SpriteOff", &SettingToggleSlot::SpriteOff)
        .field("TxtState", &SettingToggleSlot::TxtState)
        .handler("OnClick", &SettingToggleSlot::OnClick)
        .handler("Show", &SettingToggleSlot::Show);
}
