/*
 * Forwards a click to the PopupSettings singleton, so the button needs no reference to the popup
 * in its fields.
 */
#include "game/ui/UI_ButtonSettings.h"

#include "engine/core/TypeRegistry.h"
#include "game/popup/PopupSettings.h"

void UI_ButtonSettings::OnClick() {
    PopupSettings::Instance().Show();
}

void UI_ButtonSettings::Register(engine::TypeRegistry& r) {
    r.add<UI_ButtonSettings>().handler("OnClick", &UI_ButtonSettings::OnClick);
}
