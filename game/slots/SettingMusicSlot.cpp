#include "game/slots/SettingMusicSlot.h"

#include "engine/core/TypeRegistry.h"
#include "game/utils/SoundUtils.h"
#include "kit/manager/SoundManager.h"

using Brasko::SoundManager;

void SettingMusicSlot::Show() {
    if (engine::ui::Image* icon = Icon.get())
        icon->setSprite(SoundManager::IsMusicOn() ? SpriteOn : SpriteOff);
    ShowState(TxtState, SoundManager::IsMusicOn());
}

void SettingMusicSlot::OnClick() {
    engine::ui::Image* icon = Icon.get();
    if (SoundManager::IsMusicOn()) {
        if (icon) icon->setSprite(SpriteOff);
        SoundManager::MusicOff();
        if (SoundManager* manager = SoundManager::Instance()) manager->StopAllMusic();
    } else {
        if (icon) icon->setSprite(SpriteOn);
        SoundManager::MusicOn();
        SoundUtils::HomeMusic();
    }
    ShowState(TxtState, SoundManager::IsMusicOn());
}

void SettingMusicSlot::Register(engine::TypeRegistry& r) {
    r.add<SettingMusicSlot>()
        .field("Icon", &SettingMusicSlot::Icon)
        .field("SpriteOn", &SettingMusicSlot::SpriteOn)
        .field("SpriteOff", &SettingMusicSlot::SpriteOff)
        .field("TxtState", &SettingMusicSlot::TxtState)
        .handler("OnClick", &SettingMusicSlot::OnClick)
        .handler("Show", &SettingMusicSlot::Show);
}
