/*
 * Forwards the registered click handler to the PopupHunter singleton; the button keeps no state of
 * its own.
 */
#include "game/ui/UI_ButtonHunter.h"

#include "engine/core/TypeRegistry.h"
#include "game/popup/PopupHunter.h"

void UI_ButtonHunter::OnClick() {
    PopupHunter::Instance().Show();
}

void UI_ButtonHunter::Register(engine::TypeRegistry& r) {
    r.add<UI_ButtonHunter>().handler("OnClick", &UI_ButtonHunter::OnClick);
}
