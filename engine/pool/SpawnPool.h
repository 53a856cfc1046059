#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/pool/PoolRegistry.h"
#include "engine/pool/PoolTemplate.h"

namespace engine {

class TypeRegistry;
class Transform;

/// A named pool of reusable instances of object templates. It registers itself under `poolName`
/// (the object's name when empty) while it lives, makes each template's `preload` instances
/// inactive under its own object, hands out a despawned instance before making a new one, and
/// keeps despawned instances inactive under its object. Delays count scaled game time.
class SpawnPool : public Component {
public:
    NR_COMPONENT(SpawnPool);

    std::string poolName;
    std::vector<PoolTemplate> templates;

    /// An instance of the template named `templateName`, active at the given pose; null with a log
    /// line when the pool knows no such template or the instance cannot be made.
    Transform* spawn(std::string_view templateName, const Vec3& position, const Quat& rotation);
    /// The same by the template's path; a template the pool was not configured with joins it.
    Transform* spawn(const TemplateRef& source, const Vec3& position, const Quat& rotation);
    /// Returns an instance to the pool now (nothing when it is already despawned; a log line when
    /// the pool did not make it).
    void despawn(Transform& instance);
    /// Returns it after `delay` seconds of game time, unless it has been despawned and spawned
    /// again in between. A delay of 0 or less is now.
    void despawn(Transform& instance, double delay);

    /// True when the instance came from this pool and is out.
    bool isSpawned(const Transform& instance) const;
    /// Instances made so far for a template (out or in the pool).
    size_t instanceCount(std::string_view templateName) const;
    /// The name the pool is registered under.
    const std::string& registeredName() const { return registeredName_; }

    void awake() override;
    void update() override;
    void onDestroy() override;

    static void Register(TypeRegistry& r);

private:
    struct Instance {
        Ref<GameObject> object;
        bool out = false;
        uint32_t lease = 0;  // counts spawns, so a late delayed despawn can tell it is stale
    };
    struct Group {
        PoolTemplate config;
        std::string name;
        std::vector<Instance> instances;
        std::vector<size_t> free;
    };
    struct Pending {
        size_t group;
        size_t index;
        uint32_t lease;
        double due;
    };
    struct Place {
        size_t group;
        size_t index;
    };

    Group* group(std::string_view name);
    Group& addGroup(const PoolTemplate& config);
    Transform* spawnFrom(Group& g, const Vec3& position, const Quat& rotation);
    GameObject* makeInstance(Group& g);
    Instance* find(const GameObject& object, Place* place = nullptr);
    void returnNow(Group& g, size_t index);

    std::string registeredName_;
    std::vector<Group> groups_;
    std::vector<Pending> pending_;
    std::unordered_map<const GameObject*, Place> places_;
};

/// Registers SpawnPool.
void registerPoolComponents(TypeRegistry& r);

}  // namespace engine
