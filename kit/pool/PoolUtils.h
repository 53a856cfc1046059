#pragma once
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Brasko {

/// Spawning from and returning to the named pools of the spawn-pool library: the general pool,
/// the pool of sound players, any pool by name, a plain create-and-destroy path, and one scratch
/// list of spawned instances that can be returned together.
class PoolUtils {
public:
    static constexpr std::string_view POOL_KEY = "Pools";
    static constexpr std::string_view POOL_SOUND_KEY = "Pool_Sound";

    /// Instances listed by AddTemp. They are held weakly: one destroyed since (with its scene)
    /// reads as none and is skipped.
    static inline std::vector<engine::Ref<engine::GameObject>> PoolSpawnTempList;

    using Vec3 = engine::Vec3;
    using Quat = engine::Quat;
    using Transform = engine::Transform;
    using TemplateRef = engine::TemplateRef;

    // The general pool.
    static Transform* Spawn(std::string_view prefapName, const Vec3& position, const Quat& rotation);
    static Transform* Spawn(const TemplateRef& transform, const Vec3& position, const Quat& rotation);
    template <typename T>
    static T* Spawn(std::string_view prefapName, const Vec3& position, const Quat& rotation) {
        return componentOf<T>(Spawn(prefapName, position, rotation));
    }
    template <typename T>
    static T* Spawn(const TemplateRef& transform, const Vec3& position, const Quat& rotation) {
        return componentOf<T>(Spawn(transform, position, rotation));
    }
    /// Spawns by name and, when `timeDestroy` is above 0, despawns the instance that much later.
    static void Spawn(std::string_view prefapName, const Vec3& position, const Quat& rotation,
                      float timeDestroy);
    static void Despawn(Transform* transform);
    static void Despawn(Transform* transform, float time);

    // The pool named `key`.
    static Transform* SpawnByKey(std::string_view key, std::string_view prefapName, const Vec3& position,
                                 const Quat& rotation);
    static Transform* SpawnByKey(std::string_view key, const TemplateRef& prefap, const Vec3& position,
                                 const Quat& rotation);
    template <typename T>
    static T* SpawnByKey(std::string_view key, std::string_view prefapName, const Vec3& position,
                         const Quat& rotation) {
        return componentOf<T>(SpawnByKey(key, prefapName, position, rotation));
    }
    template <typename T>
    static T* SpawnByKey(std::string_view key, const TemplateRef& prefap, const Vec3& position,
                         const Quat& rotation) {
        return componentOf<T>(SpawnByKey(key, prefap, position, rotation));
    }
    static void DespawnByKey(std::string_view key, Transform* transform);
    static void DespawnByKey(std::string_view key, Transform* transform, float time);

    // The pool of sound players.
    static Transform* SpawnSound(std::string_view prefapName, const Vec3& position, const Quat& rotation);
    static Transform* SpawnSound(const TemplateRef& transform, const Vec3& position, const Quat& rotation);
    template <typename T>
    static T* SpawnSound(std::string_view prefapName, const Vec3& position, const Quat& rotation) {
        return componentOf<T>(SpawnSound(prefapName, position, rotation));
    }
    template <typename T>
    static T* SpawnSound(const TemplateRef& transform, const Vec3& position, const Quat& rotation) {
        return componentOf<T>(SpawnSound(transform, position, rotation));
    }
    static void DespawnSound(Transform* transform);
    static void DespawnSound(Transform* transform, float time);

    // Without a pool.
    /// A new copy of the template at the pose; destroyed `duration` seconds later when above 0.
    static engine::GameObject* SpawnInstantiate(const TemplateRef& prefap, const Vec3& position,
                                                const Quat& rotation, float duration = 0.0f);

    // The scratch list.
    static void AddTemp(Transform* t);
    /// Despawns (from the general pool, now) every listed instance that is active, then empties the list.
    static void ClearTemp();

private:
    template <typename T>
    static T* componentOf(Transform* t) {
        return t ? t->gameObject().getComponent<T>() : nullptr;
    }
};

}  // namespace Brasko
