/*
 * Watches a gun's last fire time and turns each change in it into a flash: full intensity for the
 * hold time, then a linear fade to dark.
 */
#include "game/weapon/MuzzleLight.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "game/weapon/Gun.h"

void MuzzleLight::Start() {
    // Takes over the gun's present fire time, so that an earlier shot sets off no flash.
    if (const ::Gun* g = Weapon.get()) _lastShot = g->LastFireTime();
    if (engine::Light* l = Light.get()) l->intensity = 0.0f;
}

void MuzzleLight::Update() {
    const ::Gun* gun = Weapon.get();
    engine::Light* light = Light.get();
    if (!gun || !light) return;
    if (gun->LastFireTime() != _lastShot) {
        _lastShot = gun->LastFireTime();
        _since = 0.0f;
    } else {
        _since += static_cast<float>(world().time().deltaTime);
    }
    // With Hold 0.04 and Fade 0.08, a time of 0.08 gives 1 - 0.04 / 0.08 = 0.5; a Fade of zero
    // goes dark without dividing by it.
    const float level = _since <= Hold ? 1.0f : Fade > 0.0f ? 1.0f - (_since - Hold) / Fade : 0.0f;
    light->intensity = Intensity * std::clamp(level, 0.0f, 1.0f);
}

void MuzzleLight::Register(engine::TypeRegistry& r) {
    r.add<MuzzleLight>()
        .field("Weapon", &MuzzleLight::Weapon)
        .field("Light", &MuzzleLight::Light)
        .field("Intensity", &MuzzleLight::Intensity)
        .field("Hold", &MuzzleLight::Hold)
        .field("Fade", &MuzzleLight::Fade);
}
