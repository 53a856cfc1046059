/*
 * Turns a click into showing the PopupPause singleton; the button itself does not touch the game's
 * time.
 */
#include "game/ui/UI_ButtonPause.h"

#include "engine/core/TypeRegistry.h"
#include "game/popup/PopupPause.h"

void UI_ButtonPause::OnClick() {
    PopupPause::Instance().Show();
}

void UI_ButtonPause::Register(engine::TypeRegistry& r) {
    r.add<UI_ButtonPause>().handler("OnClick", &UI_ButtonPause::OnClick);
}
