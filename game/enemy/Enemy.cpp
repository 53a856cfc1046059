/*
 * Takes a monster from calm to provoked to dead with two flags, _isDamage and _isDeath, which are
 * set but not cleared again. Detection in Update, a hit or SetDamage provokes it; from then on
 * Update steers its agent to the player and a touch kills. Death halts the agent and starts the
 * routine that removes the object. Awake caches the agent and collider that the other methods use.
 */
#include "game/enemy/Enemy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "engine/physics/Physics.h"
#include "game/context/Tags.h"
#include "game/enemy/EnemyAnimation.h"
#include "game/manager/LevelManager.h"
#include "game/player/P_Controller.h"
#include "game/ui/UI_Energy.h"
#include "game/ui/UI_Hunter.h"
#include "game/ui/UI_Timer.h"
#include "game/utils/SoundUtils.h"

namespace {

using Anim = GameEnum::EnemyAnimation;

constexpr float kPatrolArrival = 0.5f;
constexpr double kRemoveDelay = 2.0;
constexpr std::uint32_t kWalkableArea = 1;

const MapConfig* currentMap() {
    return LevelManager::Instance().GetMapConfig();
}

// False for every type while the level manager has no catalogue entry, so hits then touch neither
// the hunter display nor the clock.
bool onMapType(GameEnum::MapType type) {
    const MapConfig* c = currentMap();
    return c && c->MapType == type;
}

}  // namespace

void Enemy::Awake() {
    MonoBase::Awake();
    _agent = gameObject().getComponent<engine::NavMeshAgent>();
    _col = gameObject().getComponent<engine::CapsuleCollider>();
}

void Enemy::Start() {
    _patrolPoint = RandomPatrolPoint(RadiusPatrol);
    if (EnemyAnimation* a = Anim.get()) a->Play(IsPatrol ? Anim::Run : Anim::Idle);
}

void Enemy::Update() {
    if (_isDeath) return;
    // Once provoked it stays provoked: the look round is only for a calm monster.
    if (IsDetect && !_isDamage &&
        !engine::Physics::overlapSphere(transform().position(), AreaDetect, static_cast<std::uint32_t>(Mask))
             .empty())
        _isDamage = true;
    if (IsPatrol && !_isDamage) {
        if (engine::NavMeshAgent* agent = _agent.get()) {
            agent->setDestination(_patrolPoint);
            // The new point is drawn on arrival but reaches the agent with the next frame's
            // setDestination.
            if (agent->remainingDistance() <= kPatrolArrival) _patrolPoint = RandomPatrolPoint(RadiusPatrol);
        }
    }
    // Tested after the detection above, so the chase begins in the very frame the monster is
    // provoked.
    if (_isDamage) Chase();
}

void Enemy::Chase() {
    if (EnemyAnimation* a = Anim.get()) a->Play(Anim::Run);
    engine::NavMeshAgent* agent = _agent.get();
    engine::FirstPersonCharacter* player = P_Controller::Instance().Character.get();
    // Sent again on every call because the player moves. Without a player the agent keeps its last
    // destination.
    if (agent && player) agent->setDestination(player->transform().position());
}

engine::Vec3 Enemy::RandomPatrolPoint(float radius) {
    engine::Random& rnd = world().random();
    engine::Vec3 p;
    // Draws from a cube until the point falls inside the unit ball, which keeps the spread even in
    // all directions. (0.9, 0.9, 0) has squared length 1.62 and is drawn again; (0.5, 0.5, 0.5)
    // has 0.75 and is kept. The number of draws taken from the world's shared random stream
    // therefore varies.
    do {
        p = {rnd.range(-1.0f, 1.0f), rnd.range(-1.0f, 1.0f), rnd.range(-1.0f, 1.0f)};
    } while (glm::dot(p, p) > 1.0f);
    const engine::Vec3 drawn = transform().position() + p * radius;
    const engine::NavMeshHit hit = engine::Navigation::samplePosition(drawn, radius, kWalkableArea);
    return hit.hit ? hit.position : engine::Vec3(0.0f);
}

void Enemy::TakeDamage(int damage) {
    // Further hits on the body must stop here, or the death steps would run again and start a
    // second removal.
    if (_isDeath) return;
    Hp -= damage;
    if (Hp <= 0) {
        _isDeath = true;
        if (EnemyAnimation* a = Anim.get()) a->SetTrigger(Anim::Die);
        Stop(true);
        if (engine::CapsuleCollider* c = _col.get()) c->setEnabled(false);
        if (onMapType(GameEnum::MapType::Hunter)) UI_Hunter::Instance().UpdateEnemy();
        startRoutine(RemoveRoutine());
        SoundUtils::ScpDie();
    }
    // Also reached by a killing blow, so a calm monster with Hp 10 that takes 25 still starts the
    // clock on a Chase map. One already provoked by detection or SetDamage skips this block.
    if (!_isDamage) {
        _isDamage = true;
        if (onMapType(GameEnum::MapType::Chase)) {
            UI_Timer::Instance().StartTime();
            UI_Energy::Instance().Show();
        }
    }
}

// The dead monster stays in the scene during the wait, so code that walks the monsters must still
// test IsDeath.
engine::Routine Enemy::RemoveRoutine() {
    co_await engine::WaitForSeconds(kRemoveDelay);
    world().destroy(&gameObject());
}

void Enemy::SetSpeed(float speed) {
    if (engine::NavMeshAgent* agent = _agent.get()) agent->setSpeed(speed);
}

void Enemy::Stop(bool status) {
    if (engine::NavMeshAgent* agent = _agent.get()) agent->setStopped(status);
}

void Enemy::SetDamage() {
    _isDamage = true;
}

void Enemy::OnTriggerEnter(engine::Collider& other) {
    // A calm monster can be touched without harm.
    if (!_isDamage || !other.gameObject().compareTag(Tags::Player)) return;
    P_Controller::Instance().Death(this);
}

void Enemy::Register(engine::TypeRegistry& r) {
    r.add<Enemy>()
        .field("Hp", &Enemy::Hp)
        .field("Anim", &Enemy::Anim)
        .field("IsDetect", &Enemy::IsDetect)
        .field("AreaDetect", &Enemy::AreaDetect)
        .field("Mask", &Enemy::Mask)
        .field("IsPatrol", &Enemy::IsPatrol)
        .field("RadiusPatrol", &Enemy::RadiusPatrol);
}
