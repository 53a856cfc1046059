#pragma once
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/RaycastHit.h"
#include "game/weapon/WeaponBase.h"

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
class RayQuery;
class TypeRegistry;
}  // namespace engine

/// The map's automatic gun: while attack is held it fires `FireRate` times a second (game time)
/// at every hit its aiming ray query reported last; each monster struck takes `Damage`, or with
/// `IsArea` every hit becomes a blast that damages each monster within `AreaExplosion`.
class Gun : public WeaponBase {
public:
    NR_COMPONENT(Gun);

    /// Seconds an effect spawned at a hit stays before it goes back to the pool.
    static constexpr float kEffectTime = 2.0f;

    int Damage = 0;
    engine::Ref<engine::Animator> Anim;
    /// Played on every shot when present.
    engine::Ref<engine::ParticleSystem> MuzzleFlash;
    /// The aiming query; the gun only hears its reports.
    engine::Ref<engine::RayQuery> RayHelp;
    /// Shots per second.
    float FireRate = 0.5f;
    /// Spawned at a hit that is not a monster, and at every blast.
    engine::TemplateRef HitGroundEffect;
    /// Spawned at a direct hit on a monster.
    engine::TemplateRef HitBodyEffect;
    bool IsArea = false;
    /// Blast radius, world units.
    float AreaExplosion = 0.0f;
    /// Layers searched by the blast.
    int Mask = 0;
    engine::Ref<engine::AudioSource> ShootAudio;
    engine::AudioClipRef ShootClip;
    engine::Ref<engine::AudioSource> ExplosionAudio;
    engine::AudioClipRef ExplosionClip;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    /// One hit of a shot: damage or a blast, and the hit's effect.
    void Target(engine::GameObject* hitObject, const engine::Vec3& hitPoint);
    void GunWithAreaExplosion(const engine::Vec3& point);
    /// Plays `clip` once on `source` while sound is on.
    static void PlayOneShot(engine::AudioSource* source, const engine::AudioClipRef& clip);

    const std::vector<engine::RaycastHit>& RayCastHitList() const { return _rayCastHitList; }
    double LastFireTime() const { return _lastFireTime; }

    static void Register(engine::TypeRegistry& r);

private:
    void Fire(double now);

    double _lastFireTime = 0.0;
    std::vector<engine::RaycastHit> _rayCastHitList;
    engine::Ref<engine::RayQuery> _subscribed;
    int _subscription = 0;
};
