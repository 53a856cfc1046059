/*
 * Gathers the registration of the scene flow, popups, map and settings rows, UI parts and boosters
 * in one function. Each call hands the same registry to a type's own Register, which adds the type
 * and, where it has them, its named fields and handlers. A component added to this group needs its
 * include above and its call in the list below.
 */
#include "game/scenes/MenuTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/booster/BoosterMagnet.h"
#include "game/booster/BoosterProtect.h"
#include "game/booster/BoosterProtectTime.h"
#include "game/booster/BoosterSpeed.h"
#include "game/popup/PopupHunter.h"
#include "game/popup/PopupMap.h"
#include "game/popup/PopupPause.h"
#include "game/popup/PopupReward.h"
#include "game/popup/PopupSettings.h"
#include "game/scenes/LoadingScene.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/SplashScene.h"
#include "game/slots/MapMedalSlot.h"
#include "game/slots/MapSlot.h"
#include "game/slots/SettingBase.h"
#include "game/slots/SettingMusicSlot.h"
#include "game/slots/SettingSensitivitySlot.h"
#include "game/slots/SettingSoundSlot.h"
#include "game/slots/SettingToggleSlot.h"
#include "game/ui/UI_ButtonHunter.h"
#include "game/ui/UI_ButtonPause.h"
#include "game/ui/UI_ButtonSettings.h"
#include "game/ui/UI_Caption.h"
#include "game/ui/UI_Marketing.h"
#include "game/ui/UI_PanelDiamond.h"
#include "game/ui/UI_SaveNotice.h"

void registerMenuTypes(engine::TypeRegistry& r) {
    SplashScene::Register(r);
    LoadingScene::Register(r);
    MenuScene::Register(r);
    PopupPause::Register(r);
    PopupSettings::Register(r);
    PopupReward::Register(r);
    PopupMap::Register(r);
    PopupHunter::Register(r);
    MapSlot::Register(r);
    MapMedalSlot::Register(r);
    // SettingBase is abstract, since Show is pure virtual, and its Register adds the type without
    // fields.
    SettingBase::Register(r);
    SettingMusicSlot::Register(r);
    SettingSoundSlot::Register(r);
    SettingToggleSlot::Register(r);
    // The slider base has no Register of its own; this row adds the shared slider fields through
    // AddFields.
    SettingSensitivitySlot::Register(r);
    UI_PanelDiamond::Register(r);
    UI_ButtonHunter::Register(r);
    UI_ButtonPause::Register(r);
    UI_ButtonSettings::Register(r);
    UI_Marketing::Register(r);
    UI_Caption::Register(r);
    UI_SaveNotice::Register(r);
    BoosterSpeed::Register(r);
    BoosterMagnet::Register(r);
    BoosterProtect::Register(r);
    BoosterProtectTime::Register(r);
}
