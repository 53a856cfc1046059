#pragma once
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// A weapon the player holds: the bare hand or a map's gun.
class WeaponBase : public Brasko::MonoBase {
public:
    NR_COMPONENT(WeaponBase);

    /// The map this weapon belongs to (what matters for guns).
    int MapId = 0;
    /// Attack held down.
    bool isShoot = false;

    void Shot(bool status) { isShoot = status; }

    static void Register(engine::TypeRegistry& r);

protected:
    /// "Attack" while attacking, else "Run" while the player moves, else "Idle".
    static const char* AnimationState(bool shooting);
};
