#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "kit/base/MonoBase.h"

namespace engine {
class CapsuleCollider;
class Collider;
class NavMeshAgent;
class TypeRegistry;
}  // namespace engine

class EnemyAnimation;

/// A monster: waits or wanders over the navigation mesh until it is provoked, then chases the
/// player for the rest of its life and kills on touch. Hurt only through `TakeDamage`; removed
/// two seconds after it dies.
class Enemy : public Brasko::MonoBase {
public:
    NR_COMPONENT(Enemy);

    int Hp = 0;
    engine::Ref<EnemyAnimation> Anim;
    /// Provoked when something on the layers of `Mask` comes within `AreaDetect`.
    bool IsDetect = false;
    float AreaDetect = 0.0f;
    int Mask = 0;
    /// Wanders to random reachable points within `RadiusPatrol` while not provoked.
    bool IsPatrol = false;
    float RadiusPatrol = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;

    /// Lowers `Hp`; at 0 or below the monster dies. The first damage to a calm monster provokes
    /// it and, on a Chase map, starts the run's clock and reveals the energy items.
    void TakeDamage(int damage);
    /// The navigation speed.
    void SetSpeed(float speed);
    /// True halts the monster where it stands; false lets it move again.
    void Stop(bool status);
    /// Provokes the monster: it chases the player from now on.
    void SetDamage();
    /// One step of the chase: run towards where the player is now.
    void Chase();
    /// A point of the navigation mesh near a random point within `radius` of the monster; the
    /// world origin when the mesh has none there.
    engine::Vec3 RandomPatrolPoint(float radius);

    bool IsDamage() const { return _isDamage; }
    bool IsDeath() const { return _isDeath; }
    const engine::Vec3& PatrolPoint() const { return _patrolPoint; }

    static void Register(engine::TypeRegistry& r);

private:
    engine::Routine RemoveRoutine();

    engine::Ref<engine::NavMeshAgent> _agent;
    bool _isDamage = false;
    bool _isDeath = false;
    engine::Ref<engine::CapsuleCollider> _col;
    engine::Vec3 _patrolPoint{0.0f};
};
