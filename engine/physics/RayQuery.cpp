/*
 * Casts a ray from the object's transform, filters the hits, keeps them for lastHits() and passes
 * them to the listeners. Enabling adds the query to the physics system and disabling removes it. A
 * call to run() with no physics system leaves the previous hits in place and tells nobody.
 */
#include "engine/physics/RayQuery.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

int RayQuery::subscribe(Listener listener) {
    const int id = nextId_++;
    listeners_.push_back({id, std::move(listener)});
    return id;
}

void RayQuery::unsubscribe(int id) {
    std::erase_if(listeners_, [id](const Subscription& s) { return s.id == id; });
}

void RayQuery::run() {
    PhysicsSystem* p = PhysicsSystem::of(world());
    if (!p) return;
    const Transform& t = transform();
    std::vector<RaycastHit> hits =
        p->raycastAll(t.position(), t.forward(), length, std::uint32_t(layerMask), queryTriggers);
    if (ignoreOwnHierarchy) {
        GameObject* root = gameObject().root();
        std::erase_if(hits, [root](const RaycastHit& h) {
            GameObject* o = h.gameObject.get();
            return !o || o->root() == root;
        });
    }
    // The cut comes after the hierarchy filter; done earlier, the shooter's own collider could
    // take the single place and hide the real target.
    if (!allHits && hits.size() > 1) hits.resize(1);
    hits_ = std::move(hits);
    // A listener may unsubscribe (or disable this query) while being told.
    const std::vector<Subscription> listeners = listeners_;
    // A listener may also destroy this query. The weak handle shows that, and the loop must then
    // stop before it reads hits_ again.
    const Ref<RayQuery> self(this);
    for (const Subscription& s : listeners) {
        if (!self) return;
        s.listener(hits_);
    }
}

void RayQuery::onEnable() {
    if (PhysicsSystem* p = PhysicsSystem::of(world())) p->addRayQuery(*this);
}

void RayQuery::onDisable() {
    if (PhysicsSystem* p = PhysicsSystem::of(world())) p->removeRayQuery(*this);
}

void RayQuery::Register(TypeRegistry& r) {
    r.add<RayQuery>()
        .field("length", &RayQuery::length)
        .field("layerMask", &RayQuery::layerMask)
        .field("allHits", &RayQuery::allHits)
        .field("queryTriggers", &RayQuery::queryTriggers)
        .field("ignoreOwnHierarchy", &RayQuery::ignoreOwnHierarchy)
        .field("timing", &RayQuery::timing);
}

}  // namespace engine
