/*
 * Routes spawn and despawn calls to a pool looked up by key, with the general and sound versions
 * only filling in their own key. A missing pool makes a spawn return null and a despawn do
 * nothing, so callers must check what they get. Despawns pass one shared check before reaching a
 * pool. SpawnInstantiate goes round the pools, and the temporary list gathers instances for a
 * joint return to the general pool.
 */
#include "kit/pool/PoolUtils.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/pool/PoolRegistry.h"
#include "engine/pool/SpawnPool.h"

namespace Brasko {

namespace {

using engine::PoolRegistry;
using engine::SpawnPool;

// Only an instance whose own active flag is set is passed to the pool: one already despawned
// (and not spawned again) never reaches it a second time.
bool shouldDespawn(engine::Transform* t) {
    // Looks at the object's own flag, not its parents', so an instance under an inactive parent
    // can still be returned.
    return t && t->gameObject().activeSelf();
}

}  // namespace

engine::Transform* PoolUtils::Spawn(std::string_view prefapName, const Vec3& position, const Quat& rotation) {
    return SpawnByKey(POOL_KEY, prefapName, position, rotation);
}

engine::Transform* PoolUtils::Spawn(const TemplateRef& transform, const Vec3& position,
                                    const Quat& rotation) {
    return SpawnByKey(POOL_KEY, transform, position, rotation);
}

void PoolUtils::Spawn(std::string_view prefapName, const Vec3& position, const Quat& rotation,
                      float timeDestroy) {
    Transform* t = Spawn(prefapName, position, rotation);
    // A failed spawn gives null, which Despawn ignores. With a time of 0 or less the instance
    // stays out, and as this overload returns nothing, the caller gets no handle to it.
    if (timeDestroy > 0.0f) Despawn(t, timeDestroy);
}

void PoolUtils::Despawn(Transform* transform) {
    DespawnByKey(POOL_KEY, transform);
}

void PoolUtils::Despawn(Transform* transform, float time) {
    DespawnByKey(POOL_KEY, transform, time);
}

engine::Transform* PoolUtils::SpawnByKey(std::string_view key, std::string_view prefapName,
                                         const Vec3& position, const Quat& rotation) {
    SpawnPool* pool = PoolRegistry::get(key);
    return pool ? pool->spawn(prefapName, position, rotation) : nullptr;
}

engine::Transform* PoolUtils::SpawnByKey(std::string_view key, const TemplateRef& prefap,
                                         const Vec3& position, const Quat& rotation) {
    SpawnPool* pool = PoolRegistry::get(key);
    return pool ? pool->spawn(prefap, position, rotation) : nullptr;
}

void PoolUtils::DespawnByKey(std::string_view key, Transform* transform) {
    // The key must name the pool the instance came from; nothing here looks it up from the
    // instance.
    if (!shouldDespawn(transform)) return;
    if (SpawnPool* pool = PoolRegistry::get(key)) pool->despawn(*transform);
}

void PoolUtils::DespawnByKey(std::string_view key, Transform* transform, float time) {
    // The active check is made when the call is made, not when the time runs out.
    if (!shouldDespawn(transform)) return;
    if (SpawnPool* pool = PoolRegistry::get(key)) pool->despawn(*transform, time);
}

engine::Transform* PoolUtils::SpawnSound(std::string_view prefapName, const Vec3& position,
                                         const Quat& rotation) {
    return SpawnByKey(POOL_SOUND_KEY, prefapName, position, rotation);
}

engine::Transform* PoolUtils::SpawnSound(const TemplateRef& transform, const Vec3& position,
                                         const Quat& rotation) {
    return SpawnByKey(POOL_SOUND_KEY, transform, position, rotation);
}

void PoolUtils::DespawnSound(Transform* transform) {
    DespawnByKey(POOL_SOUND_KEY, transform);
}

void PoolUtils::DespawnSound(Transform* transform, float time) {
    DespawnByKey(POOL_SOUND_KEY, transform, time);
}

engine::GameObject* PoolUtils::SpawnInstantiate(const TemplateRef& prefap, const Vec3& position,
                                                const Quat& rotation, float duration) {
    engine::World* world = engine::World::current();
    if (!world) return nullptr;
    auto made = world->instantiate(prefap.path);
    // A template that cannot be instantiated is logged and reported as null, so callers have to
    // test the result.
    if (!made) {
        engine::log::error("[PoolUtils] {}", made.error());
        return nullptr;
    }
    engine::GameObject* o = made.value();
    o->transform().setPosition(position);
    o->transform().setRotation(rotation);
    // These copies belong to no pool, so they end by being destroyed; with a duration of 0 or less
    // that is left to the caller.
    if (duration > 0.0f) world->destroy(o, duration);
    return o;
}

void PoolUtils::AddTemp(Transform* t) {
    // A null transform adds an empty reference, which ClearTemp skips.
    PoolSpawnTempList.emplace_back(t ? &t->gameObject() : nullptr);
}

void PoolUtils::ClearTemp() {
    if (PoolSpawnTempList.empty()) return;
    // Nothing reached from Despawn may call AddTemp during this loop, since growing the vector
    // would invalidate its iterators. An instance listed twice is returned once, because the
    // second pass finds it inactive.
    for (const auto& ref : PoolSpawnTempList) {
        if (engine::GameObject* o = ref.get()) Despawn(&o->transform());
    }
    // Drops the skipped entries too, so an instance that was inactive now is not returned by a
    // later call unless it is listed again.
    PoolSpawnTempList.clear();
}

}  // namespace Brasko
