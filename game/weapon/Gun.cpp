/*
 * Fires at the hits its ray query last reported. OnEnable subscribes to the query, whose reports
 * overwrite the hit list; Update checks trigger, pause and rate and calls Fire, which passes a
 * copy of the list hit by hit to Target. Target damages directly or hands over to
 * GunWithAreaExplosion. The gun casts no aiming ray itself, so a shot is as fresh as the last
 * report, and OnDisable ends the reports.
 */
#include "game/weapon/Gun.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RayQuery.h"
#include "engine/render/ParticleSystem.h"
#include "game/enemy/Enemy.h"
#include "game/utils/Rumble.h"
#include "kit/manager/SoundManager.h"
#include "kit/pool/PoolUtils.h"

namespace {

// The effect is spawned with the identity rotation, so it is not turned to the surface hit.
void spawnEffect(const engine::TemplateRef& effect, const engine::Vec3& at) {
    if (effect.empty()) return;
    if (engine::Transform* t = Brasko::PoolUtils::Spawn(effect, at, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f)))
        Brasko::PoolUtils::Despawn(t, Gun::kEffectTime);
}

}  // namespace

void Gun::OnEnable() {
    engine::RayQuery* query = RayHelp.get();
    if (!query) return;
    // The callback holds a Ref instead of this, so a report that comes after the gun is gone finds
    // null and is dropped.
    const engine::Ref<Gun> self(this);
    _subscription = query->subscribe([self](const std::vector<engine::RaycastHit>& hits) {
        if (Gun* gun = self.get()) gun->_rayCastHitList = hits;
    });
    // Remembered apart from RayHelp, a public field that may name another query by the time
    // OnDisable must unsubscribe.
    _subscribed = query;
}

void Gun::OnDisable() {
    if (engine::RayQuery* query = _subscribed.get()) query->unsubscribe(_subscription);
    _subscribed.reset();
    _subscription = 0;
}

void Gun::Update() {
    const engine::Time& time = world().time();
    const double now = time.time;
    // Paused, the clock stands still but a gun that was ready would still pass the rate test.
    const bool paused = time.timeScale <= 0.0;
    // The rate is a least gap of 1 / FireRate seconds: 0.5 gives 2 s, 10 gives 0.1 s. An update
    // fires at most once, and a FireRate of 0 never fires.
    if (isShoot && !paused && FireRate > 0.0f && now - _lastFireTime >= 1.0 / FireRate) Fire(now);
    if (engine::Animator* anim = Anim.get()) anim->play(AnimationState(isShoot));
}

void Gun::Fire(double now) {
    // Damage may end the run or destroy what is hit; the list is walked as it was reported.
    const std::vector<engine::RaycastHit> hits = _rayCastHitList;
    const engine::Ref<Gun> self(this);
    // An empty list still spends the shot: flash, recoil, sound and rumble follow and the rate
    // timer restarts.
    for (const engine::RaycastHit& hit : hits) {
        Target(hit.gameObject.get(), hit.point);
        if (!self) return;
    }
    if (engine::ParticleSystem* flash = MuzzleFlash.get()) {
        flash->gameObject().setActive(true);
        std::vector<engine::ParticleSystem*> effects;
        flash->gameObject().getComponentsInChildren(effects);
        for (engine::ParticleSystem* p : effects) p->play();
    }
    // Each shot starts the attack clip over: its first frames are the recoil.
    if (engine::Animator* anim = Anim.get()) anim->play("Attack", 0.0);
    _lastFireTime = now;
    PlayOneShot(ShootAudio.get(), ShootClip);
    Rumble::Gunshot();
}

void Gun::Target(engine::GameObject* hitObject, const engine::Vec3& hitPoint) {
    Enemy* enemy = hitObject ? hitObject->getComponent<Enemy>() : nullptr;
    // In area mode the object hit gets no direct damage; it is hurt only if the blast search finds
    // it. A shot with three hits sets off three blasts.
    if (IsArea) {
        GunWithAreaExplosion(hitPoint);
        return;
    }
    if (enemy) enemy->TakeDamage(Damage);
    spawnEffect(enemy ? HitBodyEffect : HitGroundEffect, hitPoint);
}

void Gun::GunWithAreaExplosion(const engine::Vec3& point) {
    // Collected first, as damage may destroy what the search returned.
    std::vector<engine::Ref<Enemy>> struck;
    for (engine::Collider* c :
         engine::Physics::overlapSphere(point, AreaExplosion, static_cast<std::uint32_t>(Mask)))
        if (Enemy* e = c->gameObject().getComponent<Enemy>()) struck.emplace_back(e);
    // One entry per collision volume found: a monster found through two is damaged twice.
    for (const engine::Ref<Enemy>& e : struck)
        if (Enemy* enemy = e.get()) enemy->TakeDamage(Damage);
    spawnEffect(HitGroundEffect, point);
    PlayOneShot(ExplosionAudio.get(), ExplosionClip);
}

void Gun::PlayOneShot(engine::AudioSource* source, const engine::AudioClipRef& clip) {
    if (source && !clip.empty() && Brasko::SoundManager::IsSoundOn()) source->playOneShot(clip);
}

void Gun::Register(engine::TypeRegistry& r) {
    r.add<Gun>()
        .field("MapId", &Gun::MapId)
        .field("isShoot", &Gun::isShoot)
        .field("Damage", &Gun::Damage)
        .field("Anim", &Gun::Anim)
        .field("MuzzleFlash", &Gun::MuzzleFlash)
        .field("RayHelp", &Gun::RayHelp)
        .field("FireRate", &Gun::FireRate)
        .field("HitGroundEffect", &Gun::HitGroundEffect)
        .field("HitBodyEffect", &Gun::HitBodyEffect)
        .field("IsArea", &Gun::IsArea)
        .field("AreaExplosion", &Gun::AreaExplosion)
        .field("Mask", &Gun::Mask)
        .field("ShootAudio", &Gun::ShootAudio)
        .field("ShootClip", &Gun::ShootClip)
        .field("ExplosionAudio", &Gun::ExplosionAudio)
        .field("ExplosionClip", &Gun::ExplosionClip);
}
