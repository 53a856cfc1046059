#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/render/ParticleEmitter.h"

namespace engine {

class TypeRegistry;

/// A particle effect at its object (muzzle flash on a gun, steam on a pipe, snow around the
/// player). With a `preset` it takes the settings of `particles/<preset>.json`; otherwise (or when
/// that file is missing or broken, which is logged) the fields below make it.
/// Particles live in world space, so a moving emitter leaves a trail; they advance in scaled time.
class ParticleSystem : public Component {
public:
    NR_COMPONENT(ParticleSystem);
    AssetRef<"particle"> preset;
    bool playOnAwake = true;
    float duration = 1.0f;
    bool loop = false;
    float rate = 10.0f;
    int burst = 0;
    Vec2 lifetime{0.5f, 1.0f};  ///< min, max seconds
    Vec2 speed{1.0f, 3.0f};     ///< min, max metres per second
    float spread = 180.0f;
    Vec3 direction{0.0f, 1.0f, 0.0f};
    float radius = 0.0f;
    Vec3 gravity{0.0f};
    float drag = 0.0f;
    float startSize = 0.2f;
    float endSize = 0.0f;
    Vec4 startColor{1.0f};
    Vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
    bool additive = true;
    int maxParticles = 256;
    /// Drawn in the view's own pass over the world, as the flash of a held gun is.
    bool viewPass = false;

    void play();
    void stop(bool clear = false);
    void emit(int count);
    bool isPlaying() const;
    /// Playing, or particles of the last play still alive.
    bool isAlive() const;

    /// Advances the particles (the renderer calls it each frame in scaled time).
    void simulate(float dt);
    const ParticleEmitter& emitter() const { return *emitter_; }
    ParticleEmitter& emitter() { return *emitter_; }

    void onLoaded() override;
    void awake() override;
    void onDisable() override;

    static void Register(TypeRegistry& r);

private:
    ParticleSettings settingsFromFields() const;
    std::unique_ptr<ParticleEmitter> emitter_ = std::make_unique<ParticleEmitter>();
    bool configured_ = false;
};

}  // namespace engine
