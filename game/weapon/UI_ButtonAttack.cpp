#include "game/weapon/UI_ButtonAttack.h"

#include "engine/core/TypeRegistry.h"
#include "game/controls/Controls.h"
#include "game/weapon/P_Weapon.h"
#include "game/weapon/WeaponBase.h"

void UI_ButtonAttack::Update() {
    if (_releasePending) {
        _releasePending = false;
        OnClickUp();
    }
    if (Controls::Down(ControlAction::Attack)) {
        OnClickDown();
        // Pressed and released within this frame: the attack holds for this frame only,
        // instead of waiting for a release that has already happened.
        _releasePending = !Controls::Held(ControlAction::Attack);
    } else if (Controls::Up(ControlAction::Attack)) {
        OnClickUp();
    }
}

void UI_ButtonAttack::OnClickDown() {
    if (WeaponBase* w = P_Weapon::Instance().CurrentWeapon()) w->Shot(true);
}

void UI_ButtonAttack::OnClickUp() {
    if (WeaponBase* w = P_Weapon::Instance().CurrentWeapon()) w->Shot(false);
}

void UI_ButtonAttack::Register(engine::TypeRegistry& r) {
    r.add<UI_ButtonAttack>()
        .handler("OnClickDown", &UI_ButtonAttack::OnClickDown)
        .handler("OnClickUp", &UI_ButtonAttack::OnClickUp);
}
