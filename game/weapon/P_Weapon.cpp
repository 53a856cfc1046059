/*
 * Switches between the bare hand and a gun chosen by map id, and keeps the choice as the current
 * weapon for other code to act on.
 */
#include "game/weapon/P_Weapon.h"

#include "engine/core/TypeRegistry.h"
#include "game/context/GameContext.h"
#include "game/weapon/Crosshair.h"
#include "game/weapon/WeaponBase.h"

WeaponBase* P_Weapon::CurrentWeapon() const {
    return _currentWeapon.get();
}

// Changes only what CurrentWeapon returns; no object is switched on or off.
void P_Weapon::SetCurrentWeapon(WeaponBase* weapon) {
    _currentWeapon = weapon;
}

void P_Weapon::NoWeapon() {
    _currentWeapon = HandNoWeapon;
    if (WeaponBase* hand = HandNoWeapon.get()) hand->SetActive(true);
    for (const engine::Ref<WeaponBase>& w : HandWeaponList)
        if (WeaponBase* gun = w.get()) gun->SetActive(false);
    Crosshair::Instance().Hide();
}

void P_Weapon::ShowWeapon() {
    if (WeaponBase* hand = HandNoWeapon.get()) hand->SetActive(false);
    // Cleared before the search, so that no map owner, or no gun with its id, leaves nothing held
    // instead of the former weapon.
    _currentWeapon.reset();
    if (const auto& owner = GameContext::CurrentMapOwner) {
        for (const engine::Ref<WeaponBase>& w : HandWeaponList) {
            // Empty references are skipped, and the first gun with the map's id wins.
            if (WeaponBase* gun = w.get(); gun && gun->MapId == owner->Id) {
                _currentWeapon = gun;
                break;
            }
        }
    }
    if (WeaponBase* gun = _currentWeapon.get()) gun->SetActive(true);
    Crosshair::Instance().Show();
}

void P_Weapon::Register(engine::TypeRegistry& r) {
    r.add<P_Weapon>()
        .field("HandNoWeapon", &P_Weapon::HandNoWeapon)
        .field("HandWeaponList", &P_Weapon::HandWeaponList)
        .handler("NoWeapon", &P_Weapon::NoWeapon)
        .handler("ShowWeapon", &P_Weapon::ShowWeapon);
}
