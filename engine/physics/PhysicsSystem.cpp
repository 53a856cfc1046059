/*
 * Keeps a Bullet world and the engine's colliders in agreement, and turns contacts into component
 * hooks. A collider that has a body is mapped from its body id, so results given in ids can be led
 * back to it. A fixed step moves the characters, pushes changed transforms and fields into Bullet,
 * steps it, copies dynamic poses back, dispatches contact events and then runs ray queries.
 * Queries between steps first push the colliders on their layers. Hooks may add, remove or destroy
 * colliders midway, so lists are copied or walked by index and objects are held by Ref.
 */
#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMovement.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RayQuery.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

using Kind = PhysicsWorld::ContactEvent::Kind;

bool finiteQuat(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A layer outside 0 to 31 gives no bit at all, which keeps the shift defined and means that no
// layer mask matches it.
std::uint32_t layerBit(int layer) {
    return layer >= 0 && layer <= 31 ? 1u << layer : 0u;
}

bool dying(const GameObject& o) {
    return o.isDestroyRequested() || !o.activeInHierarchy();
}

template <typename T>
void compact(std::vector<Ref<T>>& v) {
    std::erase_if(v, [](const Ref<T>& r) { return !r; });
}

// Calls `hook` on every live component of the receiver's object, checking before each call that
// the receiver and the other side still exist (a hook may deactivate or destroy either).
template <typename Hook>
void deliver(const Ref<Collider>& receiver, const Ref<Collider>& other, Hook hook) {
    Collider* r = receiver.get();
    if (!r || dying(r->gameObject())) return;
    // The components are copied into refs first, because a hook may add or remove components and
    // so change the list being walked. A component destroyed by an earlier hook then reads as null
    // and is passed over.
    std::vector<Ref<Component>> targets;
    targets.reserve(r->gameObject().components().size());
    for (const auto& c : r->gameObject().components()) targets.emplace_back(c.get());
    for (const Ref<Component>& t : targets) {
        Component* c = t.get();
        Collider* o = other.get();
        Collider* self = receiver.get();
        // Either side gone, or the receiver's object dying, ends the whole delivery; a single
        // component that is gone or switched off is merely skipped below.
        if (!o || !self || dying(self->gameObject())) return;
        if (!c || !c->isActiveAndEnabled()) continue;
        hook(*c, *o);
    }
}

// Builds what the receiver is told about `other`. `sign` is 1 when the receiver is the event's a
// and -1 when it is b, so normal and relative velocity are given from the receiver's side; the
// contact point is the same for both.
Collision collisionInfo(Collider& other, const PhysicsWorld::ContactEvent& e, float sign) {
    Collision c;
    c.collider = &other;
    c.gameObject = &other.gameObject();
    c.rigidbody = other.attachedRigidbody();
    c.point = e.point;
    c.normal = e.normal * sign;
    c.relativeVelocity = e.relativeVelocity * sign;
    return c;
}

}  // namespace

PhysicsSystem::PhysicsSystem() {
    rows_.fill(~0u);
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* PhysicsSystem::of(World& world) {
    return world.subsystem<PhysicsSystem>();
}

void PhysicsSystem::ensureSettings() {
    if (settingsLoaded_ || !world) return;
    // Set before the read, so a missing or faulty document is tried and reported once, not on each
    // step. Without a world the flag stays clear and a later call tries again.
    settingsLoaded_ = true;
    constexpr std::string_view kPath = "project/physics";
    if (!world->resources().exists(kPath)) return;
    auto doc = world->resources().loadJson(kPath);
    if (!doc) {
        log::error("[physics] project settings not read: {}", doc.error());
        return;
    }
    if (Status s = applySettings(*doc.value(), kPath); !s) log::error("[physics] {}", s.error());
}

// Checks the whole document before it applies anything, so a failure leaves gravity and layers as
// they were. An absent gravity keeps the current one, but the layer rows start again from all
// colliding: a document replaces earlier ignored pairs instead of adding to them.
Status PhysicsSystem::applySettings(const nlohmann::json& j, std::string_view source) {
    auto fail = [&](std::string_view field, std::string_view why) {
        return Status::failure(fmt::format("{}: {}: {}", source, field, why));
    };
    if (!j.is_object()) return fail("(document)", "expected an object");
    std::optional<Vec3> gravity;
    if (auto g = j.find("gravity"); g != j.end()) {
        if (!g->is_array() || g->size() != 3 || !(*g)[0].is_number() || !(*g)[1].is_number() ||
            !(*g)[2].is_number())
            return fail("gravity", "expected an array of 3 numbers");
        const Vec3 v((*g)[0].get<float>(), (*g)[1].get<float>(), (*g)[2].get<float>());
        if (!isFinite(v)) return fail("gravity", "expected finite numbers");
        gravity = v;
    }
    std::array<std::uint32_t, 32> rows;
    rows.fill(~0u);
    if (auto ig = j.find("ignoreCollisions"); ig != j.end()) {
        if (!ig->is_array()) return fail("ignoreCollisions", "expected an array of layer pairs");
        for (std::size_t i = 0; i < ig->size(); ++i) {
            const nlohmann::json& p = (*ig)[i];
            const std::string where = fmt::format("ignoreCollisions[{}]", i);
            if (!p.is_array() || p.size() != 2 || !p[0].is_number_integer() || !p[1].is_number_integer())
                return fail(where, "expected a pair of layer numbers");
            const int a = p[0].get<int>(), b = p[1].get<int>();
            if (a < 0 || a > 31 || b < 0 || b > 31) return fail(where, "layers are 0 to 31");
            // Both rows change, since the matrix must stay symmetric. The pair [3, 5] clears bit 5
            // in row 3 and bit 3 in row 5; [4, 4] clears one bit, so objects on layer 4 pass
            // through each other.
            rows[std::size_t(a)] &= ~(1u << b);
            rows[std::size_t(b)] &= ~(1u << a);
        }
    }
    if (gravity) bullet_.setGravity(*gravity);
    rows_ = rows;
    bullet_.setLayerMatrix(rows_);
    return {};
}

// Pairs out of range are ignored without an error. Each accepted call hands the full matrix to
// Bullet, which takes out and adds back all bodies, so this is costly to call often.
void PhysicsSystem::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore) {
        rows_[std::size_t(a)] &= ~(1u << b);
        rows_[std::size_t(b)] &= ~(1u << a);
    } else {
        rows_[std::size_t(a)] |= 1u << b;
        rows_[std::size_t(b)] |= 1u << a;
    }
    bullet_.setLayerMatrix(rows_);
}

bool PhysicsSystem::layersCollide(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (rows_[std::size_t(a)] >> b) & 1u;
}

std::uint32_t PhysicsSystem::collisionMask(int layer) const {
    return layer >= 0 && layer <= 31 ? rows_[std::size_t(layer)] : 0u;
}

// Null for an id that was never mapped or has been removed, and also when the collider itself no
// longer exists, so callers must test the result.
Collider* PhysicsSystem::colliderOf(PhysicsWorld::BodyId id) const {
    auto it = bodies_.find(id);
    return it == bodies_.end() ? nullptr : it->second.get();
}

// Gathers what Bullet needs from the collider, its transform and the Rigidbody that drives it.
// `ok` turns false when position, rotation or scale is not finite; the description must then not
// be used.
PhysicsWorld::BodyDesc PhysicsSystem::describe(Collider& c, bool& ok) {
    Transform& t = c.transform();
    const Vec3 scale = t.lossyScale();
    PhysicsWorld::BodyDesc d;
    d.shape = c.shape(scale);
    d.trigger = c.isTrigger;
    d.layer = c.gameObject().layer();
    // The body sits at the collider's centre in world space, not at the object's origin.
    // syncFromBullet takes the same offset off again.
    d.position = t.transformPoint(c.center);
    d.rotation = t.rotation();
    // Without a Rigidbody a collider starts as static and counts as kinematic once its transform
    // has been seen to change.
    d.motion = c.moved_ ? BodyMotion::Kinematic : BodyMotion::Static;
    // The parts of an object moved by a Rigidbody (its colliders and its children's) never meet.
    for (GameObject* o = &c.gameObject(); o; o = o->parent())
        if (Rigidbody* rb = o->getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) {
            d.owner = o->handleSerial();
            break;
        }
    if (Rigidbody* rb = c.attachedRigidbody()) {
        d.motion = rb->isKinematic ? BodyMotion::Kinematic : BodyMotion::Dynamic;
        d.mass = rb->mass;
        d.drag = rb->drag;
        d.angularDrag = rb->angularDrag;
        d.useGravity = rb->useGravity;
    }
    ok = isFinite(d.position) && finiteQuat(d.rotation) && isFinite(scale);
    return d;
}

void PhysicsSystem::createBody(Collider& c) {
    // Remembered even when the body cannot be made: a later change of the fields tries again.
    c.syncedFields_ = c.shapeFields();
    c.syncedCenter_ = c.center;
    c.syncedTrigger_ = c.isTrigger;
    bool ok = false;
    const PhysicsWorld::BodyDesc d = describe(c, ok);
    if (!ok) {
        log::error("[physics] '{}': {} not created: its position, rotation or scale is not finite",
                   c.gameObject().path(), c.typeName());
        return;
    }
    const Result<PhysicsWorld::BodyId> made = bullet_.createBody(d);
    if (!made) {
        log::error("[physics] '{}': {} not created: {}", c.gameObject().path(), c.typeName(), made.error());
        return;
    }
    const PhysicsWorld::BodyId id = made.value();
    c.body_ = id;
    // The transform version, scale and layer just used are noted, so the next sync finds nothing
    // to do until one of them changes.
    c.syncedVersion_ = c.transform().version();
    c.syncedScale_ = c.transform().lossyScale();
    c.syncedLayer_ = d.layer;
    bodies_[id] = Ref<Collider>(&c);
    // Velocity and impulse asked for before the body existed are applied now. Velocity goes first
    // because setting it overwrites: a pending 3 m/s and an impulse of 4 on a mass of 2 give 3 + 4
    // / 2 = 5 m/s along a shared axis. Clearing them keeps a later rebuild from applying them
    // twice.
    if (d.motion == BodyMotion::Dynamic) {
        Rigidbody* rb = c.attachedRigidbody();
        if (rb->hasPendingVelocity_) bullet_.setLinearVelocity(id, rb->pendingVelocity_);
        bullet_.addForce(id, rb->pendingImpulse_, ForceMode::Impulse);
        rb->hasPendingVelocity_ = false;
        rb->pendingVelocity_ = Vec3(0.0f);
        rb->pendingImpulse_ = Vec3(0.0f);
    }
}

void PhysicsSystem::addCollider(Collider& c) {
    ensureSettings();
    if (c.body_ != PhysicsWorld::kNoBody) return;
    // The collider is listed even if this fails, because syncToBullet tries again only for listed
    // colliders. The search below keeps such a collider from being listed twice when it is added
    // again.
    createBody(c);
    if (std::find(colliders_.begin(), colliders_.end(), Ref<Collider>(&c)) == colliders_.end())
        colliders_.emplace_back(&c);
}

void PhysicsSystem::removeCollider(Collider& c) {
    std::erase(colliders_, Ref<Collider>(&c));
    if (c.body_ == PhysicsWorld::kNoBody) return;
    const PhysicsWorld::BodyId id = c.body_;
    // The collider is detached and unmapped before any hook can run, so a hook that looks at it
    // finds no body, and the old id leads nowhere.
    c.body_ = PhysicsWorld::kNoBody;
    bodies_.erase(id);
    const auto lost = bullet_.destroyBody(id);
    // The object's Rigidbody may now drive another of its colliders.
    if (Rigidbody* rb = c.gameObject().getComponent<Rigidbody>(); rb && rb->isActiveAndEnabled())
        if (Collider* next = rb->collider();
            next && next->hasBody() && bullet_.motion(next->body_) == BodyMotion::Static)
            rebuildCollider(*next);
    for (const auto& l : lost) dispatchExit(c, l.other, l.trigger);
}

// Replaces the body with one under a new id. Current contacts end with exit hooks at once, and
// those that still touch after the next step begin again with enter hooks.
void PhysicsSystem::rebuildCollider(Collider& c) {
    if (c.body_ != PhysicsWorld::kNoBody) {
        const PhysicsWorld::BodyId id = c.body_;
        c.body_ = PhysicsWorld::kNoBody;
        bodies_.erase(id);
        const auto lost = bullet_.destroyBody(id);
        for (const auto& l : lost) dispatchExit(c, l.other, l.trigger);
    }
    // Tested after the exit hooks, since one of them may have switched the collider off; it then
    // stays without a body.
    if (c.isActiveAndEnabled()) createBody(c);
}

void PhysicsSystem::addCharacter(CharacterMovement& c) {
    // A repeated registration changes nothing, so a character is stepped once per fixed step.
    if (std::find(characters_.begin(), characters_.end(), Ref<CharacterMovement>(&c)) == characters_.end())
        characters_.emplace_back(&c);
}

void PhysicsSystem::removeCharacter(CharacterMovement& c) {
    std::erase(characters_, Ref<CharacterMovement>(&c));
}

void PhysicsSystem::addRayQuery(RayQuery& q) {
    if (std::find(rayQueries_.begin(), rayQueries_.end(), Ref<RayQuery>(&q)) == rayQueries_.end())
        rayQueries_.emplace_back(&q);
}

void PhysicsSystem::removeRayQuery(RayQuery& q) {
    std::erase(rayQueries_, Ref<RayQuery>(&q));
}

void PhysicsSystem::syncToBullet(std::uint32_t layers) {
    // The full sync of a step drops the colliders that are gone; a query's skips them.
    if (layers == ~0u) compact(colliders_);
    // By index: a hook run from a rebuild may add or remove colliders (a skipped one waits a step).
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i].get();
        if (!c) continue;
        // A body that is not on those layers, and will not be once synced, is not met.
        if (layers != ~0u) {
            // The layer of last sync counts too. A collider moved from layer 2 to layer 5 still
            // has its body on 2, and a query on layer 2 must sync it or it would be found where it
            // no longer belongs.
            const std::uint32_t on = layerBit(c->gameObject().layer()) |
                                     (c->body_ != PhysicsWorld::kNoBody ? layerBit(c->syncedLayer_) : 0u);
            if ((on & layers) == 0) continue;
        }
        // A body that could not be made is tried again only after a field has changed, which keeps
        // the same error from being logged on each sync.
        if (c->body_ == PhysicsWorld::kNoBody) {
            if (c->isTrigger != c->syncedTrigger_ || c->shapeFields() != c->syncedFields_ ||
                c->center != c->syncedCenter_)
                createBody(*c);
            continue;
        }
        Transform& t = c->transform();
        // Fields set by code since the body was made (often right after addComponent).
        if (c->isTrigger != c->syncedTrigger_ || c->shapeFields() != c->syncedFields_) {
            // The rebuild notes the new transform version, so a move made together with the field
            // change has to be recorded here or the body would be described as static.
            if (t.version() != c->syncedVersion_) c->moved_ = true;
            rebuildCollider(*c);
            continue;
        }
        if (c->center != c->syncedCenter_) {
            c->syncedCenter_ = c->center;
            // A version no transform is expected to have makes the checks below treat the new
            // centre as a move, so the pose is sent again.
            c->syncedVersion_ = ~0ull;
        }
        const int layer = c->gameObject().layer();
        if (t.version() == c->syncedVersion_ && layer == c->syncedLayer_) continue;
        if (layer != c->syncedLayer_) {
            bullet_.setLayer(c->body_, layer);
            c->syncedLayer_ = layer;
        }
        if (t.version() == c->syncedVersion_) continue;
        // Noted before the pose is sent, so a pose that Bullet refuses is logged once per change
        // and not on every sync.
        c->syncedVersion_ = t.version();
        c->moved_ = true;
        const Vec3 scale = t.lossyScale();
        // Scale is part of the shape itself, so a change of scale needs a new body, while a plain
        // move only needs a new pose.
        if (scale != c->syncedScale_) {
            rebuildCollider(*c);
            continue;
        }
        const Vec3 p = t.transformPoint(c->center);
        const Quat q = t.rotation();
        // Moving a dynamic body from code is a teleport. A kinematic one is moved without that
        // flag, so Bullet can derive a velocity from the change of pose and carry along what it
        // touches.
        const bool dynamic = bullet_.motion(c->body_) == BodyMotion::Dynamic;
        if (!bullet_.setPose(c->body_, p, q, dynamic))
            log::error("[physics] '{}': not moved: its new position or rotation is not finite",
                       c->gameObject().path());
    }
}

void PhysicsSystem::syncFromBullet() {
    for (const PhysicsWorld::BodyId id : bullet_.resetBodies())
        if (Collider* c = colliderOf(id))
            log::error("[physics] '{}': its motion became non-finite; put back where it last was",
                       c->gameObject().path());
    for (const Ref<Collider>& r : colliders_) {
        Collider* c = r.get();
        if (!c || c->body_ == PhysicsWorld::kNoBody || bullet_.motion(c->body_) != BodyMotion::Dynamic)
            continue;
        const Vec3 p = bullet_.position(c->body_);
        const Quat q = bullet_.rotation(c->body_);
        Transform& t = c->transform();
        t.setRotation(q);
        // Undoes the centre offset. With the body at (0, 5, 0), no rotation, centre (0, 1, 0) and
        // scale 2, the object's position becomes 5 - 1 * 2 = 3 on y.
        t.setPosition(p - q * (c->center * c->syncedScale_));
        // Read after both writes, so the next syncToBullet does not take the simulation's own
        // movement for a change made by code.
        c->syncedVersion_ = t.version();
    }
}

// Tells both sides that a contact ended because the body of `gone` was destroyed, outside the
// events of a step. The other side hears first. Solid contacts report who was met but set no
// point, normal or velocity. Nothing is sent while a scene unloads.
void PhysicsSystem::dispatchExit(Collider& gone, PhysicsWorld::BodyId otherId, bool trigger) {
    if (unloading_) return;
    Collider* other = colliderOf(otherId);
    if (!other) return;
    const Ref<Collider> g(&gone), o(other);
    if (trigger) {
        deliver(o, g, [](Component& c, Collider& x) { c.onTriggerExit(x); });
        deliver(g, o, [](Component& c, Collider& x) { c.onTriggerExit(x); });
    } else {
        deliver(o, g, [](Component& c, Collider& x) {
            Collision info;
            info.collider = &x;
            info.gameObject = &x.gameObject();
            info.rigidbody = x.attachedRigidbody();
            c.onCollisionExit(info);
        });
        deliver(g, o, [](Component& c, Collider& x) {
            Collision info;
            info.collider = &x;
            info.gameObject = &x.gameObject();
            info.rigidbody = x.attachedRigidbody();
            c.onCollisionExit(info);
        });
    }
}

void PhysicsSystem::dispatch(const std::vector<PhysicsWorld::ContactEvent>& events) {
    for (const PhysicsWorld::ContactEvent& e : events) {
        Collider* ca = colliderOf(e.a);
        Collider* cb = colliderOf(e.b);
        // An earlier hook in this same loop may have removed one of the bodies; its remaining
        // events are dropped here, and its exits have already been sent by dispatchExit.
        if (!ca || !cb) continue;
        // The trigger's side hears first, else the older object.
        if (ca->isTrigger != cb->isTrigger
                ? cb->isTrigger
                : cb->gameObject().handleSerial() < ca->gameObject().handleSerial())
            std::swap(ca, cb);
        // The event's normal and relative velocity are seen from its a.
        const float sa = ca->body() == e.a ? 1.0f : -1.0f;
        const Ref<Collider> a(ca), b(cb);
        switch (e.kind) {
            case Kind::TriggerEnter:
                deliver(a, b, [](Component& c, Collider& x) { c.onTriggerEnter(x); });
                deliver(b, a, [](Component& c, Collider& x) { c.onTriggerEnter(x); });
                break;
            case Kind::TriggerStay:
                deliver(a, b, [](Component& c, Collider& x) { c.onTriggerStay(x); });
                deliver(b, a, [](Component& c, Collider& x) { c.onTriggerStay(x); });
                break;
            case Kind::TriggerExit:
                deliver(a, b, [](Component& c, Collider& x) { c.onTriggerExit(x); });
                deliver(b, a, [](Component& c, Collider& x) { c.onTriggerExit(x); });
                break;
            case Kind::CollisionEnter:
                deliver(a, b,
                        [&e, sa](Component& c, Collider& x) { c.onCollisionEnter(collisionInfo(x, e, sa)); });
                deliver(b, a, [&e, sa](Component& c, Collider& x) {
                    c.onCollisionEnter(collisionInfo(x, e, -sa));
                });
                break;
            case Kind::CollisionExit:
                deliver(a, b,
                        [&e, sa](Component& c, Collider& x) { c.onCollisionExit(collisionInfo(x, e, sa)); });
                deliver(b, a,
                        [&e, sa](Component& c, Collider& x) { c.onCollisionExit(collisionInfo(x, e, -sa)); });
                break;
        }
    }
}

// The order matters. Characters move first so that Bullet steps with their new places; hooks run
// after the poses are copied back, so they see objects where the step left them; fixed-step ray
// queries come last and see what the hooks changed.
void PhysicsSystem::fixedStep(double dt) {
    ensureSettings();
    const float step = float(dt);
    compact(characters_);
    const std::vector<Ref<CharacterMovement>> characters = characters_;
    for (const auto& r : characters)
        if (CharacterMovement* c = r.get(); c && c->isActiveAndEnabled()) c->physicsStep(step);
    syncToBullet();
    bullet_.step(step);
    syncFromBullet();
    // Copied, so that whatever a hook does to the physics world cannot change the list being
    // walked.
    const std::vector<PhysicsWorld::ContactEvent> events = bullet_.events();
    dispatch(events);
    compact(rayQueries_);
    const std::vector<Ref<RayQuery>> queries = rayQueries_;
    for (const auto& r : queries)
        if (RayQuery* q = r.get(); q && q->isActiveAndEnabled() && q->timing == RayQuery::Timing::FixedStep)
            q->run();
}

void PhysicsSystem::afterUpdate(double, double) {
    compact(rayQueries_);
    const std::vector<Ref<RayQuery>> queries = rayQueries_;
    for (const auto& r : queries)
        if (RayQuery* q = r.get(); q && q->isActiveAndEnabled() && q->timing == RayQuery::Timing::Frame)
            q->run();
}

void PhysicsSystem::onSceneUnloading() {
    unloading_ = true;
}

void PhysicsSystem::onSceneLoaded(const nlohmann::json&) {
    unloading_ = false;
}

void PhysicsSystem::syncForQuery(std::uint32_t layers) {
    if (posesHeld_ > 0) {
        // With layers 0 and 1 already held, a query on layers 1 and 2 syncs only layer 2, and all
        // three are held afterwards. The new layers are marked before the sync, so a query made by
        // a hook during it does not sync them again.
        layers &= ~heldLayers_;
        if (layers == 0) return;
        heldLayers_ |= layers;
    }
    if (layers != 0) syncToBullet(layers);
}

std::vector<Collider*> PhysicsSystem::overlapSphere(const Vec3& centre, float radius, std::uint32_t layerMask,
                                                    bool includeTriggers) {
    std::vector<Collider*> out;
    // The sync has to come before the search, or objects moved since the last step would be found
    // at their old places. The same holds for the other queries below.
    syncForQuery(layerMask);
    for (const PhysicsWorld::BodyId id : bullet_.overlapSphere(centre, radius, layerMask, includeTriggers))
        if (Collider* c = colliderOf(id)) out.push_back(c);
    return out;
}

std::vector<RaycastHit> PhysicsSystem::raycastAll(const Vec3& origin, const Vec3& direction,
                                                  float maxDistance, std::uint32_t layerMask,
                                                  bool includeTriggers) {
    std::vector<RaycastHit> out;
    syncForQuery(layerMask);
    for (const auto& h : bullet_.raycastAll(origin, direction, maxDistance, layerMask, includeTriggers)) {
        Collider* c = colliderOf(h.body);
        if (!c) continue;
        out.push_back(
            RaycastHit{Ref<Collider>(c), Ref<GameObject>(&c->gameObject()), h.point, h.normal, h.distance});
    }
    return out;
}

std::vector<PhysicsWorld::BodyInBox> PhysicsSystem::bodiesIn(const Vec3& lo, const Vec3& hi,
                                                             std::uint32_t layerMask, bool includeTriggers) {
    syncForQuery(layerMask);
    std::vector<PhysicsWorld::BodyInBox> out = bullet_.bodiesIn(lo, hi, layerMask, includeTriggers);
    // Bodies that no longer lead to a live collider are dropped, so callers can resolve each id
    // they get until something is removed.
    std::erase_if(out, [this](const PhysicsWorld::BodyInBox& b) { return !colliderOf(b.body); });
    return out;
}

std::optional<RaycastHit> PhysicsSystem::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask, bool includeTriggers) {
    // Relies on raycastAll giving the nearest hit first. It collects all hits along the ray, so it
    // costs as much as asking for them all.
    auto all = raycastAll(origin, direction, maxDistance, layerMask, includeTriggers);
    if (all.empty()) return std::nullopt;
    return all.front();
}

}  // namespace engine
