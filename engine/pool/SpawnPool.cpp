/*
 * Each template has a group, which holds its instances and a free list of indices into them.
 * Spawning takes an index from that list or makes an instance, and despawning deactivates the
 * object and puts its index back. Groups and instances are only ever appended, so the index pairs
 * kept in `places_` and `pending_` stay valid. Delayed despawns wait in `pending_` until update()
 * finds them due.
 */
#include "engine/pool/SpawnPool.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/pool/PoolRegistry.h"

namespace engine {

void SpawnPool::awake() {
    registeredName_ = poolName.empty() ? gameObject().name() : poolName;
    PoolRegistry::add(*this, registeredName_);
    for (const PoolTemplate& t : templates) {
        Group& g = addGroup(t);
        for (int i = 0; i < t.preload; ++i) {
            // Stops at the first failure, so a broken template logs one error here and not one per
            // preload.
            if (!makeInstance(g)) break;
            g.free.push_back(g.instances.size() - 1);
        }
    }
}

void SpawnPool::onDestroy() {
    // Uses the name stored in awake(), since `poolName` is public and may have changed since.
    PoolRegistry::remove(*this, registeredName_);
}

// The reference holds only until the next group is added, which may move the vector's storage;
// longer-lived records keep indices.
SpawnPool::Group& SpawnPool::addGroup(const PoolTemplate& config) {
    Group& g = groups_.emplace_back();
    g.config = config;
    g.name = config.effectiveName();
    return g;
}

SpawnPool::Group* SpawnPool::group(std::string_view name) {
    for (Group& g : groups_)
        if (g.name == name) return &g;
    return nullptr;
}

GameObject* SpawnPool::makeInstance(Group& g) {
    auto data = world().resources().loadJson(g.config.source.path);
    if (!data) {
        log::error("pool '{}': {}", registeredName_, data.error());
        return nullptr;
    }
    // Made inactive, so that nothing of the instance runs before it is first spawned.
    nlohmann::json copy = *data.value();
    copy["active"] = false;
    auto made = world().instantiate(copy, g.config.source.path, &gameObject());
    if (!made) {
        log::error("pool '{}': {}", registeredName_, made.error());
        return nullptr;
    }
    GameObject* o = made.value();
    // The index is taken before the push_back below, so it is the slot the new instance is about
    // to fill.
    places_[o] = Place{size_t(&g - groups_.data()), g.instances.size()};
    g.instances.push_back(Instance{Ref<GameObject>(o), false, 0});
    return o;
}

Transform* SpawnPool::spawn(std::string_view templateName, const Vec3& position, const Quat& rotation) {
    Group* g = group(templateName);
    if (!g) {
        log::warn("pool '{}': no template named '{}'", registeredName_, templateName);
        return nullptr;
    }
    return spawnFrom(*g, position, rotation);
}

Transform* SpawnPool::spawn(const TemplateRef& source, const Vec3& position, const Quat& rotation) {
    if (source.empty()) {
        log::warn("pool '{}': spawn of an empty template reference", registeredName_);
        return nullptr;
    }
    // Matches by path, not name, so two templates whose paths end in the same part stay separate
    // here.
    auto it = std::find_if(groups_.begin(), groups_.end(),
                           [&](const Group& g) { return g.config.source.path == source.path; });
    if (it != groups_.end()) return spawnFrom(*it, position, rotation);
    PoolTemplate config;
    config.source = source;
    return spawnFrom(addGroup(config), position, rotation);
}

Transform* SpawnPool::spawnFrom(Group& g, const Vec3& position, const Quat& rotation) {
    size_t index = 0;
    GameObject* o = nullptr;
    while (!g.free.empty() && !o) {
        // The instance returned last is reused first.
        index = g.free.back();
        g.free.pop_back();
        o = g.instances[index].object.get();  // an instance destroyed from outside is skipped
    }
    if (!o) {
        o = makeInstance(g);
        if (!o) return nullptr;
        index = g.instances.size() - 1;
    }
    Instance& inst = g.instances[index];
    inst.out = true;
    // A new lease makes any delayed despawn left from an earlier spawn stale.
    ++inst.lease;
    Transform& t = o->transform();
    // The pose is set before activation, so code that runs on activation already sees it.
    t.setPosition(position);
    t.setRotation(rotation);
    o->setActive(true);
    return &t;
}

SpawnPool::Instance* SpawnPool::find(const GameObject& object, Place* place) {
    auto it = places_.find(&object);
    if (it == places_.end()) return nullptr;
    Instance& inst = groups_[it->second.group].instances[it->second.index];
    if (inst.object.get() != &object) return nullptr;  // the address now belongs to another object
    if (place) *place = it->second;
    return &inst;
}

void SpawnPool::returnNow(Group& g, size_t index) {
    Instance& inst = g.instances[index];
    GameObject* o = inst.object.get();
    // Without the `out` check a second despawn would push the index twice, and two spawns could
    // then share one object.
    if (!o || !inst.out) return;
    inst.out = false;
    o->setActive(false);
    // The instance may have been moved under another parent while it was out.
    if (o->parent() != &gameObject()) o->setParent(&gameObject(), true);
    g.free.push_back(index);
}

void SpawnPool::despawn(Transform& instance) {
    Place place{};
    if (!find(instance.gameObject(), &place)) {
        log::warn("pool '{}': '{}' was not spawned by this pool", registeredName_,
                  instance.gameObject().name());
        return;
    }
    returnNow(groups_[place.group], place.index);
}

void SpawnPool::despawn(Transform& instance, double delay) {
    if (delay <= 0.0) {
        despawn(instance);
        return;
    }
    Place place{};
    Instance* inst = find(instance.gameObject(), &place);
    if (!inst) {
        log::warn("pool '{}': '{}' was not spawned by this pool", registeredName_,
                  instance.gameObject().name());
        return;
    }
    if (!inst->out) return;
    // With lease 1, time 10 and delay 2 this is due at 12. If the instance is despawned and
    // spawned again at 11, its lease is 2 and update() drops the entry.
    pending_.push_back(Pending{place.group, place.index, inst->lease, world().time().time + delay});
}

void SpawnPool::update() {
    const double now = world().time().time;
    for (size_t i = 0; i < pending_.size();) {
        // A copy, because the slot is overwritten before the entry is used.
        const Pending p = pending_[i];
        if (p.due > now + 1e-9) {
            ++i;
            continue;
        }
        // The last entry fills the gap and `i` stays put, so the moved entry is checked next; the
        // order of entries is not kept.
        pending_[i] = pending_.back();
        pending_.pop_back();
        Group& g = groups_[p.group];
        if (g.instances[p.index].lease == p.lease) returnNow(g, p.index);
    }
}

bool SpawnPool::isSpawned(const Transform& instance) const {
    // The cast is needed because find() is not const; it changes nothing in the pool.
    const Instance* inst = const_cast<SpawnPool*>(this)->find(instance.gameObject());
    return inst && inst->out;
}

size_t SpawnPool::instanceCount(std::string_view templateName) const {
    for (const Group& g : groups_)
        if (g.name == templateName) return g.instances.size();
    return 0;
}

void SpawnPool::Register(TypeRegistry& r) {
    r.add<SpawnPool>().field("poolName", &SpawnPool::poolName).field("templates", &SpawnPool::templates);
}

void registerPoolComponents(TypeRegistry& r) {
    SpawnPool::Register(r);
}

}  // namespace engine
