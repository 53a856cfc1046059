/*
 * Opens and closes the settings popup together with its ad rectangle, and passes the controls
 * button on to the controls page.
 */
#include "game/popup/PopupSettings.h"

#include "ads/AdsManager.h"
#include "engine/core/TypeRegistry.h"
#include "game/popup/PopupControls.h"
#include "game/slots/SettingBase.h"

void PopupSettings::Show() {
    if (::PopupBase* popup = PopupBase.get()) popup->Show();
    // The rows are shown at every opening, not once at start; an empty reference in the list is
    // skipped.
    for (const auto& row : SettingList)
        if (SettingBase* r = row.get()) r->Show();
    AdsManager::Instance().ShowMRect();
}

void PopupSettings::Hide() {
    AdsManager::Instance().HideMRect();
    if (::PopupBase* popup = PopupBase.get()) popup->Hide();
}

void PopupSettings::OnClickControls() {
    // This popup is not hidden first, so no Hide is run on the way to the controls.
    PopupControls::Open();
}

void PopupSettings::Register(engine::TypeRegistry& r) {
    r.add<PopupSettings>()
        .field("PopupBase", &PopupSettings::PopupBase)
        .field("SettingList", &PopupSettings::SettingList)
        .handler("Show", &PopupSettings::Show)
        .handler("Hide", &PopupSettings::Hide)
        .handler("OnClickControls", &PopupSettings::OnClickControls);
}
