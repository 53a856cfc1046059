#include "game/slots/SettingSoundSlot.h"

#include "engine/core/TypeRegistry.h"
#include "kit/manager/SoundManager.h"

using Brasko::SoundManager;

void SettingSoundSlot::Show() {
    if (engine::ui::Image* icon = Icon.get())
        icon->setSprite(SoundManager::IsSoundOn() ? SpriteOn : SpriteOff);
    ShowState(TxtState, SoundManager::IsSoundOn());
}

void SettingSoundSlot::OnClick() {
    engine::ui::Image* icon = Icon.get();
    if (SoundManager::IsSoundOn()) {
        if (icon) icon->setSprite(SpriteOff);
        SoundManager::SoundOff();
    } else {
        if (icon) icon->setSprite(SpriteOn);
        SoundManager::SoundOn();
    }
    ShowState(TxtState, SoundManager::IsSoundOn());
}

void SettingSoundSlot::Register(engine::TypeRegistry& r) {
    r.add<SettingSoundSlot>()
        .field("Icon", &SettingSoundSlot::Icon)
        .field("SpriteOn", &SettingSoundSlot::SpriteOn)
        .field("SpriteOff", &SettingSoundSlot::SpriteOff)
        .field("TxtState", &SettingSoundSlot::TxtState)
        .handler("OnClick", &SettingSoundSlot::OnClick)
        .handler("Show", &SettingSoundSlot::Show);
}
