#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "kit/base/MonoBase.h"

namespace engine {
class Rigidbody;
class TypeRegistry;
}  // namespace engine

class GrenadeTimeUi;

/// A thrown grenade: flies from the impulse of its throw, shows its fuse counting down, and
/// after `TimeExplosion` seconds of game time damages every monster within `AreaExplosion`,
/// sounds and shows its explosion, and is removed.
class Grenade : public Brasko::MonoBase {
public:
    NR_COMPONENT(Grenade);

    /// Seconds the explosion effect stays.
    static constexpr float kExplosionTime = 2.0f;
    static constexpr const char* kExplosionSound = "sfx_explosion";

    int Damage = 0;
    /// Size of the throw impulse.
    float Force = 0.0f;
    /// Fuse time, whole seconds.
    int TimeExplosion = 0;
    /// Blast radius, world units.
    float AreaExplosion = 0.0f;
    engine::Ref<GrenadeTimeUi> TimeUi;
    engine::TemplateRef ExplosionPref;
    /// Layers searched by the blast.
    int Mask = 0;
    engine::Ref<engine::AudioSource> GrenadeDropAudio;
    engine::AudioClipRef GrenadeDropClip;

    /// Throws and arms a freshly made grenade along `direction`.
    void Config(const engine::Vec3& direction);
    /// The fuse.
    engine::Routine ExplosionRoutine();
    void Explosion();

    static void Register(engine::TypeRegistry& r);

private:
    int _timeExplosion = 0;
    engine::Ref<engine::Rigidbody> _rigid;
};
