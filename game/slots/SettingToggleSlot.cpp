/*
 * Reads and writes one switch through SettingUtils by its Key. The row holds no on/off state, so a
 * click stores the opposite value and then redraws from what is stored.
 */
#include "game/slots/SettingToggleSlot.h"

#include "engine/core/TypeRegistry.h"
#include "game/utils/SettingUtils.h"

bool SettingToggleSlot::IsOn() const {
    // A key stored neither as on nor as off gives !false, so true, with OnUnlessOff, and false
    // without it.
    return OnUnlessOff ? !SettingUtils::IsOff(Key) : SettingUtils::IsOn(Key);
}

void SettingToggleSlot::Show() {
    const bool on = IsOn();
    if (engine::ui::Image* icon = Icon.get()) icon->setSprite(on ? SpriteOn : SpriteOff);
    if (engine::ui::Text* state = TxtState.get()) state->setText(on ? TextOn : TextOff);
}

void SettingToggleSlot::OnClick() {
    // Without a key there is no switch to write, so the click changes nothing.
    if (Key.empty()) return;
    SettingUtils::SetOn(Key, !IsOn());
    Show();
}

void SettingToggleSlot::Register(engine::TypeRegistry& r) {
    r.add<SettingToggleSlot>()
        .field("Key", &SettingToggleSlot::Key)
        .field("Icon", &SettingToggleSlot::Icon)
        .field("SpriteOn", &SettingToggleSlot::SpriteOn)
        .field("SpriteOff", &SettingToggleSlot::SpriteOff)
        .field("TxtState", &SettingToggleSlot::TxtState)
        .field("TextOn", &SettingToggleSlot::TextOn)
        .field("TextOff", &SettingToggleSlot::TextOff)
        .field("OnUnlessOff", &SettingToggleSlot::OnUnlessOff)
        .handler("OnClick", &SettingToggleSlot::OnClick)
        .handler("Show", &SettingToggleSlot::Show);
}
