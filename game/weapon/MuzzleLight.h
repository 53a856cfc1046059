#pragma once
#include "engine/core/Handle.h"
#include "kit/base/MonoBase.h"

namespace engine {
class Light;
class TypeRegistry;
}  // namespace engine

class Gun;

/// Lights up what is around a gun for the moment of each of its shots, then fades out.
class MuzzleLight : public Brasko::MonoBase {
public:
    NR_COMPONENT(MuzzleLight);

    engine::Ref<::Gun> Weapon;
    /// A point light at the muzzle, dark between shots.
    engine::Ref<engine::Light> Light;
    /// The light's intensity at the shot.
    float Intensity = 3.5f;
    /// Seconds the light holds at the shot, and then takes to fade out.
    float Hold = 0.04f;
    float Fade = 0.08f;

    void Start() override;
    void Update() override;

    static void Register(engine::TypeRegistry& r);

private:
    double _lastShot = 0.0;
    float _since = 1e9f;
};
