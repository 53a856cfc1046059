#pragma once
#include "engine/core/Handle.h"
#include "kit/base/MonoBase.h"

namespace engine {
class Light;
class ParticleSystem;
class TypeRegistry;
}  // namespace engine

/// Lights up what is around a gun for the moment its muzzle flash burns, then fades out.
class MuzzleLight : public Brasko::MonoBase {
public:
    NR_COMPONENT(MuzzleLight);

    engine::Ref<engine::ParticleSystem> Flash;
    engine::Ref<engine::Light> Light;
    /// The light's intensity while the flash burns.
    float Intensity = 3.5f;
    /// Seconds it takes to fade out once the flash is over.
    float Fade = 0.08f;

    void Start() override;
    void Update() override;

    static void Register(engine::TypeRegistry& r);

private:
    float _level = 0.0f;
};
