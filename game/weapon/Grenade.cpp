/*
 * Throws a grenade and, after a fuse, damages the enemies around it. Config does the arming in one
 * call: impulse, label, fuse routine and drop sound. The routine waits and then calls Explosion,
 * which damages the enemies found, plays sound, vibration and effect for the same point and lastly
 * destroys the object. The label runs its own countdown and does not set off the blast.
 */
#include "game/weapon/Grenade.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemy/Enemy.h"
#include "game/utils/Rumble.h"
#include "game/weapon/GrenadeTimeUi.h"
#include "kit/manager/SoundManager.h"
#include "kit/pool/PoolUtils.h"

void Grenade::Config(const engine::Vec3& direction) {
    if (!_rigid) _rigid = gameObject().getComponent<engine::Rigidbody>();
    // The length of direction scales the throw: with Force 10, a unit vector gives an impulse of
    // 10 and one of length 2 gives 20.
    if (engine::Rigidbody* body = _rigid.get()) body->addForce(direction * Force, engine::ForceMode::Impulse);
    _timeExplosion = TimeExplosion;
    if (GrenadeTimeUi* label = TimeUi.get()) label->SetTime(TimeExplosion);
    startRoutine(ExplosionRoutine());
    if (Brasko::SoundManager* sound = Brasko::SoundManager::Instance())
        sound->PlaySoundOneShot(GrenadeDropAudio.get(), GrenadeDropClip);
}

engine::Routine Grenade::ExplosionRoutine() {
    co_await engine::WaitForSeconds(_timeExplosion);
    Explosion();
}

void Grenade::Explosion() {
    const engine::Vec3 here = transform().position();
    // Enemies are gathered before the first one is hurt, because damage may destroy objects whose
    // colliders are still in the search result; the Ref is resolved again before each hit.
    std::vector<engine::Ref<Enemy>> struck;
    for (engine::Collider* c :
         engine::Physics::overlapSphere(here, AreaExplosion, static_cast<std::uint32_t>(Mask)))
        if (Enemy* e = c->gameObject().getComponent<Enemy>()) struck.emplace_back(e);
    // Once per collision volume found.
    for (const engine::Ref<Enemy>& e : struck)
        if (Enemy* enemy = e.get()) enemy->TakeDamage(Damage);
    if (Brasko::SoundManager* sound = Brasko::SoundManager::Instance())
        sound->PlaySoundAtPosition(kExplosionSound, here, 1.0f);
    Rumble::Blast(here);
    if (!ExplosionPref.empty())
        Brasko::PoolUtils::SpawnInstantiate(ExplosionPref, here, engine::Quat(1.0f, 0.0f, 0.0f, 0.0f),
                                            kExplosionTime);
    // Comes last, since the steps above still use this component's fields.
    world().destroy(&gameObject());
}

void Grenade::Register(engine::TypeRegistry& r) {
    r.add<Grenade>()
        .field("Damage", &Grenade::Damage)
        .field("Force", &Grenade::Force)
        .field("TimeExplosion", &Grenade::TimeExplosion)
        .field("AreaExplosion", &Grenade::AreaExplosion)
        .field("TimeUi", &Grenade::TimeUi)
        .field("ExplosionPref", &Grenade::ExplosionPref)
        .field("Mask", &Grenade::Mask)
        .field("GrenadeDropAudio", &Grenade::GrenadeDropAudio)
        .field("GrenadeDropClip", &Grenade::GrenadeDropClip);
}
