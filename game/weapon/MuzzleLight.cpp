#include "game/weapon/MuzzleLight.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"

void MuzzleLight::Start() {
    if (engine::Light* l = Light.get()) l->intensity = 0.0f;
}

void MuzzleLight::Update() {
    const engine::ParticleSystem* flash = Flash.get();
    engine::Light* light = Light.get();
    if (!flash || !light) return;
    if (flash->isPlaying()) {
        _level = 1.0f;
    } else if (_level > 0.0f) {
        const float dt = static_cast<float>(world().time().deltaTime);
        _level = Fade > 0.0f ? std::max(0.0f, _level - dt / Fade) : 0.0f;
    }
    light->intensity = Intensity * _level;
}

void MuzzleLight::Register(engine::TypeRegistry& r) {
    r.add<MuzzleLight>()
        .field("Flash", &MuzzleLight::Flash)
        .field("Light", &MuzzleLight::Light)
        .field("Intensity", &MuzzleLight::Intensity)
        .field("Fade", &MuzzleLight::Fade);
}
