/*
 * Draws the row from IsOn() and flips it on a click through the hooks of the derived class.
 */
#include "game/slots/SettingSwitchBase.h"

void SettingSwitchBase::Show() {
    if (engine::ui::Image* icon = Icon.get()) icon->setSprite(IsOn() ? SpriteOn : SpriteOff);
    ShowState(TxtState, IsOn());
}

void SettingSwitchBase::OnClick() {
    engine::ui::Image* icon = Icon.get();
    if (IsOn()) {
        if (icon) icon->setSprite(SpriteOff);
        TurnOff();
    } else {
        if (icon) icon->setSprite(SpriteOn);
        TurnOn();
    }
    // IsOn() is asked again here, so the text follows the state after the change.
    ShowState(TxtState, IsOn());
}
