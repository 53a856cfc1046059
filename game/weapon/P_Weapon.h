#pragma once
#include <vector>

#include "engine/core/Handle.h"
#include "kit/base/SingletonGame.h"

namespace engine {
class TypeRegistry;
}

class WeaponBase;

/// The player's weapon holder: the bare hand, and one gun per map of which only the current
/// map's is shown.
class P_Weapon : public Brasko::SingletonGame<P_Weapon> {
public:
    NR_COMPONENT(P_Weapon);

    engine::Ref<WeaponBase> HandNoWeapon;
    /// The guns, at most one per map id.
    std::vector<engine::Ref<WeaponBase>> HandWeaponList;

    /// The weapon held now; none until a choice is made.
    WeaponBase* CurrentWeapon() const;
    void SetCurrentWeapon(WeaponBase* weapon);

    /// Holds the hand; the guns are put away and the crosshair hidden.
    void NoWeapon();
    /// Holds the current map's gun (none when no gun carries its id) with the crosshair.
    void ShowWeapon();

    static void Register(engine::TypeRegistry& r);

private:
    engine::Ref<WeaponBase> _currentWeapon;
};
