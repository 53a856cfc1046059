/*
 * Turns each press into a weapon type stored in the game context, which Init then applies to the
 * weapon holder and the icon. Start runs the same Init, so the scene begins with the type the
 * context already holds.
 */
#include "game/weapon/UI_ButtonSwitchWeapon.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "game/context/GameContext.h"
#include "game/controls/Controls.h"
#include "game/weapon/P_Weapon.h"

void UI_ButtonSwitchWeapon::Start() {
    Init();
}

void UI_ButtonSwitchWeapon::Update() {
    if (Controls::Down(ControlAction::SwitchWeapon)) OnClick();
}

void UI_ButtonSwitchWeapon::Init() {
    switch (GameContext::CurrentWeaponType) {
        case GameEnum::WeaponType::Gun:
            P_Weapon::Instance().ShowWeapon();
            SetIcon(kPunchIcon);
            break;
        case GameEnum::WeaponType::None:
            P_Weapon::Instance().NoWeapon();
            SetIcon(kGunIcon);
            break;
        // Other types leave both the weapon and the icon as they are.
        default:
            break;
    }
}

void UI_ButtonSwitchWeapon::OnClick() {
    GameContext::CurrentWeaponType = _isSwitch ? GameEnum::WeaponType::Gun : GameEnum::WeaponType::None;
    Init();
    // Flipped after use: from its initial false, successive presses select None, Gun, None and so
    // on.
    _isSwitch = !_isSwitch;
}

void UI_ButtonSwitchWeapon::SetIcon(const char* sprite) {
    engine::ui::Image* icon = Icon.get();
    if (!icon) return;
    // With an atlas set, a missing sprite keeps the old icon; with none set, the name is taken
    // unchecked.
    if (!Atlas.empty() && !engine::ui::UiSystem::of(world()).atlasHas(Atlas, sprite)) {
        engine::log::error("[UI_ButtonSwitchWeapon] the atlas '{}' has no sprite '{}'", Atlas.name, sprite);
        return;
    }
    icon->sprite.name = sprite;
}

void UI_ButtonSwitchWeapon::Register(engine::TypeRegistry& r) {
    r.add<UI_ButtonSwitchWeapon>()
        .field("Icon", &UI_ButtonSwitchWeapon::Icon)
        .field("Atlas", &UI_ButtonSwitchWeapon::Atlas)
        .handler("OnClick", &UI_ButtonSwitchWeapon::OnClick);
}
