/*
 * Wraps a Bullet dynamics world behind integer body ids, with glm types at its boundary. Creating
 * a body checks its description, builds shape and rigid body, and adds it under a layer group and
 * mask; later calls find it by id, and unknown ids have no effect. A step runs Bullet once, puts
 * back bodies whose motion stopped being finite, then compares touching pairs with those of the
 * step before to make enter, stay and exit events. The queries that search the world share one
 * filter on layer, trigger flag and ignored body, and see poses as last set or stepped.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

namespace engine {
namespace {

btVector3 bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
glm::vec3 gl(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// glm's constructor takes w first while Bullet's takes it last, hence the different order in the
// two directions.
glm::quat gl(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
bool finite(const btTransform& t) {
    const btVector3& o = t.getOrigin();
    const btQuaternion q = t.getRotation();
    return std::isfinite(o.x()) && std::isfinite(o.y()) && std::isfinite(o.z()) && std::isfinite(q.x()) &&
           std::isfinite(q.y()) && std::isfinite(q.z()) && std::isfinite(q.w());
}
bool finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Makes one key for a pair whichever way round it is given: (7, 3) and (3, 7) both put 3 in the
// upper 32 bits and 7 in the lower. Readers of the key rely on the smaller id being the upper
// half.
std::uint64_t pairKey(PhysicsWorld::BodyId a, PhysicsWorld::BodyId b) {
    if (a > b) std::swap(a, b);
    return (std::uint64_t(a) << 32) | b;
}

// Bullet's damping is the fraction of velocity lost per second; drag is a rate.
btScalar dampingOf(float drag) {
    // Over t seconds Bullet keeps (1 - damping)^t of the velocity, so this value leaves exp(-drag
    // * t). A drag of 0 gives 0, a drag of 1 gives about 0.63, and a negative drag counts as 0.
    return btScalar(std::clamp(1.0f - std::exp(-std::max(drag, 0.0f)), 0.0f, 1.0f));
}

// The id travels in Bullet's user index, which createBody sets on bodies and the queries set to
// kNoBody on their probes.
PhysicsWorld::BodyId idOf(const btCollisionObject* o) {
    return PhysicsWorld::BodyId(o->getUserIndex());
}

}  // namespace

// Returns null for a usable shape, else a fixed text for the error. makeShape does no checks of
// its own and indexes the vertices directly, so this has to run first.
const char* PhysicsShape::problem() const {
    auto bad = [](float f) { return !std::isfinite(f) || f <= 0.0f; };
    switch (kind) {
        case Kind::Box:
            if (bad(halfExtents.x) || bad(halfExtents.y) || bad(halfExtents.z))
                return "box size must be positive";
            return nullptr;
        case Kind::Sphere:
            if (bad(radius)) return "sphere radius must be positive";
            return nullptr;
        case Kind::Capsule:
            if (bad(radius) || bad(height)) return "capsule radius and height must be positive";
            return nullptr;
        case Kind::Mesh:
            // Three indices make a triangle: 6 are accepted as two triangles, 7 are refused, and
            // an empty list is refused as well.
            if (indices.empty() || indices.size() % 3 != 0) return "mesh needs whole triangles";
            for (std::uint32_t i : indices)
                if (i >= vertices.size()) return "mesh index out of range";
            for (const glm::vec3& v : vertices)
                if (!finite(v)) return "mesh vertex is not finite";
            return nullptr;
    }
    return "unknown shape";
}

// Layer groups and masks, and never two parts of one owner.
struct OwnerFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        // Both sides have to accept each other; one layer row that excludes the other is enough to
        // keep the pair apart.
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        // The owner is kept in the second user index. Zero means no owner, so two bodies without
        // one can still meet, while two with the same non-zero owner do not.
        const int oa = static_cast<const btCollisionObject*>(a->m_clientObject)->getUserIndex2();
        const int ob = static_cast<const btCollisionObject*>(b->m_clientObject)->getUserIndex2();
        return oa == 0 || oa != ob;
    }
};

// Holds the Bullet objects. The order of the fields matters: the world is built from the
// configuration, dispatcher, broadphase and solver above it and is destroyed before them. The
// bodies come after the world and so go first, which is why the destructor takes them out of it
// beforehand.
struct PhysicsWorld::Impl {
    // One body with what it needs to live. Fields are destroyed from last to first, so the rigid
    // body goes before the shape it points to, and the shape before its mesh. Moving a Body leaves
    // those three at the same addresses, which Bullet relies on.
    struct Body {
        std::unique_ptr<btTriangleMesh> mesh;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btRigidBody> body;
        BodyMotion motion = BodyMotion::Static;
        bool trigger = false;
        int layer = 0;
        float mass = 1.0f;
        bool useGravity = true;
        // The last pose known to be finite, set on creation, by setPose and after each good step
        // of a dynamic body; a body whose motion breaks down returns to it.
        btTransform lastGood;
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    OwnerFilter ownerFilter;
    std::unordered_map<BodyId, Body> bodies;
    BodyId nextId = 1;
    btVector3 gravity{0, -9.81f, 0};
    // The pairs in contact after the last step, with whether either side is a trigger.
    std::unordered_map<std::uint64_t, bool> pairs;

    ~Impl() {
        for (auto& [id, b] : bodies) world.removeRigidBody(b.body.get());
    }

    Body* find(BodyId id) {
        auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : &it->second;
    }
    const Body* find(BodyId id) const {
        auto it = bodies.find(id);
        return it == bodies.end() ? nullptr : &it->second;
    }

    // The layer becomes a group with one bit (layer 3 gives 8), and its matrix row becomes the
    // mask. The layer must be 0 to 31, and the body must not be in the world already.
    void insert(Body& b, const std::array<std::uint32_t, 32>& rows) {
        world.addRigidBody(b.body.get(), int(1u << b.layer), int(rows[std::size_t(b.layer)]));
    }

    // Brings Bullet's flags, mass, inertia and gravity into line with the Body's motion, trigger
    // and mass. It can be called again after any of these change; the bits it governs are cleared
    // first so that none is left from an earlier motion.
    void applyFlags(Body& b) {
        int flags = b.body->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (b.motion == BodyMotion::Static) flags |= btCollisionObject::CF_STATIC_OBJECT;
        if (b.motion == BodyMotion::Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Such a body still reports contacts but pushes nothing, which is what makes it a trigger.
        // The query filter reads the same flag.
        if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        b.body->setCollisionFlags(flags);
        // Bullet works out a kinematic body's velocity from its change of pose only while the body
        // is not asleep, so it is kept awake.
        if (b.motion == BodyMotion::Kinematic) b.body->forceActivationState(DISABLE_DEACTIVATION);
        if (b.motion == BodyMotion::Dynamic) {
            btVector3 inertia(0, 0, 0);
            b.shape->calculateLocalInertia(b.mass, inertia);
            b.body->setMassProps(b.mass, inertia);
            b.body->forceActivationState(ACTIVE_TAG);
        } else {
            // Zero mass means infinite mass to Bullet: contacts cannot push a static or kinematic
            // body.
            b.body->setMassProps(0, btVector3(0, 0, 0));
        }
        b.body->updateInertiaTensor();
        applyGravity(b);
    }

    void applyGravity(Body& b) {
        if (b.motion == BodyMotion::Dynamic && b.useGravity) {
            b.body->setFlags(b.body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b.body->setGravity(gravity);
        } else {
            // The flag is needed besides the zero: Bullet gives its world gravity to a dynamic
            // body whenever it is added, and a change of layer or matrix takes bodies out and adds
            // them again.
            b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.body->setGravity(btVector3(0, 0, 0));
        }
    }
};

namespace {

std::unique_ptr<btCollisionShape> makeShape(const PhysicsShape& s, std::unique_ptr<btTriangleMesh>& mesh) {
    switch (s.kind) {
        case PhysicsShape::Kind::Box:
            return std::make_unique<btBoxShape>(bt(s.halfExtents));
        case PhysicsShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case PhysicsShape::Kind::Capsule:
            // Bullet measures a capsule between the centres of its two caps, while `height` here
            // is the full length. Radius 0.3 and height 1.8 give 1.2. A height below the diameter
            // gives 0, which leaves a sphere.
            return std::make_unique<btCapsuleShape>(s.radius, std::max(0.0f, s.height - 2.0f * s.radius));
        case PhysicsShape::Kind::Mesh: {
            // The triangle mesh is handed to the caller through `mesh`, because the shape only
            // points to it and the two must be kept together.
            mesh = std::make_unique<btTriangleMesh>();
            for (std::size_t i = 0; i + 2 < s.indices.size(); i += 3)
                mesh->addTriangle(bt(s.vertices[s.indices[i]]), bt(s.vertices[s.indices[i + 1]]),
                                  bt(s.vertices[s.indices[i + 2]]));
            return std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
        }
    }
    return nullptr;
}

// The filter shared by the queries. It looks the layer up by id, so it follows the Body's own
// record. With `ignore` set to kNoBody no body is left out, and triggers are told by their
// no-response flag.
bool passes(const btCollisionObject* o, std::uint32_t layerMask, bool includeTriggers,
            PhysicsWorld::BodyId ignore, const PhysicsWorld& w) {
    const PhysicsWorld::BodyId id = idOf(o);
    if (id == ignore) return false;
    if (!includeTriggers && (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE))
        return false;
    return (layerMask >> w.layer(id)) & 1u;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {
    // Until a matrix is set, all layers collide with all others.
    layerRows_.fill(0xFFFFFFFFu);
    impl_->world.setGravity(impl_->gravity);
    // Replaces Bullet's own group and mask test, so the callback has to repeat that test besides
    // checking owners.
    impl_->world.getPairCache()->setOverlapFilterCallback(&impl_->ownerFilter);
}

PhysicsWorld::~PhysicsWorld() = default;

// Checks the description before building anything, so a failure leaves the world untouched and
// uses up no id. Mass is checked only for dynamic bodies, as the others do not use it.
Result<PhysicsWorld::BodyId> PhysicsWorld::createBody(const BodyDesc& d) {
    using R = Result<BodyId>;
    if (const char* p = d.shape.problem()) return R::failure(p);
    if (!finite(d.position) || !finite(d.rotation)) return R::failure("position or rotation is not finite");
    if (d.layer < 0 || d.layer > 31) return R::failure("layer must be 0 to 31");
    if (d.motion == BodyMotion::Dynamic) {
        if (!std::isfinite(d.mass) || d.mass <= 0.0f)
            return R::failure("a moving body needs a positive mass");
        if (d.shape.kind == PhysicsShape::Kind::Mesh)
            return R::failure("a triangle mesh cannot be a moving body");
    }
    Impl::Body b;
    b.shape = makeShape(d.shape, b.mesh);
    b.motion = d.motion;
    b.trigger = d.trigger;
    b.layer = d.layer;
    b.mass = d.mass;
    b.useGravity = d.useGravity;
    // The rotation is brought to unit length, which Bullet expects of a quaternion that it turns
    // into a matrix.
    btTransform t(bt(glm::normalize(d.rotation)), bt(d.position));
    // Built with mass 0 for now; applyFlags below gives it the real mass and inertia once motion
    // and shape are in place.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.shape.get());
    info.m_startWorldTransform = t;
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setWorldTransform(t);
    b.body->setInterpolationWorldTransform(t);
    b.lastGood = t;
    b.body->setDamping(dampingOf(d.drag), dampingOf(d.angularDrag));
    // Ids count upwards and are not handed out again when a body is destroyed, so an old id held
    // somewhere does not lead to a newer body.
    const BodyId id = impl_->nextId++;
    b.body->setUserIndex(int(id));
    b.body->setUserIndex2(int(d.owner));
    // Flags, id and owner must be set before the body is added: Bullet reads the flags while
    // adding, and pairs found at that moment already go through the owner filter.
    impl_->applyFlags(b);
    auto [it, ok] = impl_->bodies.emplace(id, std::move(b));
    impl_->insert(it->second, layerRows_);
    return id;
}

// Removes the body and returns the contacts it was in, each with the other id and whether it was a
// trigger contact. Those pairs are also forgotten, so the next step sends no second exit for them.
// An unknown id gives an empty list.
std::vector<PhysicsWorld::LostContact> PhysicsWorld::destroyBody(BodyId id) {
    std::vector<LostContact> lost;
    Impl::Body* b = impl_->find(id);
    if (!b) return lost;
    for (auto it = impl_->pairs.begin(); it != impl_->pairs.end();) {
        const BodyId lo = BodyId(it->first >> 32), hi = BodyId(it->first & 0xFFFFFFFFu);
        if (lo == id || hi == id) {
            lost.push_back({lo == id ? hi : lo, it->second});
            it = impl_->pairs.erase(it);
        } else {
            ++it;
        }
    }
    // The map has no fixed order; sorting by the other id makes the order of the exit hooks
    // repeatable.
    std::sort(lost.begin(), lost.end(),
              [](const LostContact& x, const LostContact& y) { return x.other < y.other; });
    impl_->world.removeRigidBody(b->body.get());
    impl_->bodies.erase(id);
    return lost;
}

bool PhysicsWorld::exists(BodyId id) const {
    return impl_->find(id) != nullptr;
}

// Moves a body and returns false only for an unknown id or a pose that is not finite, in which
// case nothing changes. `teleport` means that the move should not count as motion.
bool PhysicsWorld::setPose(BodyId id, const glm::vec3& position, const glm::quat& rotation, bool teleport) {
    Impl::Body* b = impl_->find(id);
    if (!b || !finite(position) || !finite(rotation)) return false;
    // The first move turns a static body into a kinematic one. Bullet reads flags as a body is
    // added, so it is taken out, changed and put back. This first move is a jump, not a velocity.
    if (b->motion == BodyMotion::Static) {
        impl_->world.removeRigidBody(b->body.get());
        b->motion = BodyMotion::Kinematic;
        impl_->applyFlags(*b);
        impl_->insert(*b, layerRows_);
        teleport = true;
    }
    const btTransform t(bt(glm::normalize(rotation)), bt(position));
    b->body->setWorldTransform(t);
    // Bullet takes a kinematic body's velocity from the difference between this transform and the
    // current one. Setting both makes that difference zero; leaving the old one lets the move push
    // what it meets.
    if (teleport || b->motion == BodyMotion::Dynamic) b->body->setInterpolationWorldTransform(t);
    // A sleeping body would otherwise stay hanging at its new place until something touched it.
    if (b->motion == BodyMotion::Dynamic) b->body->activate(true);
    b->lastGood = t;
    // Queries before the next step must see the body where it now is.
    impl_->world.updateSingleAabb(b->body.get());
    return true;
}

// For an unknown id this and the getters below answer with a neutral value (origin, no rotation,
// static, layer 0), so only `exists` can tell a missing body from one that has such values.
glm::vec3 PhysicsWorld::position(BodyId id) const {
    const Impl::Body* b = impl_->find(id);
    return b ? gl(b->body->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::rotation(BodyId id) const {
    const Impl::Body* b = impl_->find(id);
    return b ? gl(b->body->getWorldTransform().getRotation()) : glm::quat(1, 0, 0, 0);
}

BodyMotion PhysicsWorld::motion(BodyId id) const {
    const Impl::Body* b = impl_->find(id);
    return b ? b->motion : BodyMotion::Static;
}

bool PhysicsWorld::isTrigger(BodyId id) const {
    const Impl::Body* b = impl_->find(id);
    return b && b->trigger;
}

int PhysicsWorld::layer(BodyId id) const {
    const Impl::Body* b = impl_->find(id);
    return b ? b->layer : 0;
}

void PhysicsWorld::setLayer(BodyId id, int layer) {
    Impl::Body* b = impl_->find(id);
    if (!b || layer < 0 || layer > 31 || b->layer == layer) return;
    // Bullet stores group and mask when a body is added, so a new layer needs the body to be taken
    // out and put back. Its remembered contact pairs stay: one that no longer meets gets its exit
    // after the next step.
    impl_->world.removeRigidBody(b->body.get());
    b->layer = layer;
    impl_->insert(*b, layerRows_);
}

// Puts the new masks into effect by adding each body again. Contacts that go on under the new
// matrix are still known from the last step, so they do not get a second enter event.
void PhysicsWorld::setLayerMatrix(const std::array<std::uint32_t, 32>& rows) {
    layerRows_ = rows;
    for (auto& [id, b] : impl_->bodies) {
        impl_->world.removeRigidBody(b.body.get());
        impl_->insert(b, layerRows_);
    }
}

bool PhysicsWorld::setLinearVelocity(BodyId id, const glm::vec3& v) {
    Impl::Body* b = impl_->find(id);
    if (!b || !finite(v)) return false;
    // Setting the velocity of a static or kinematic body does nothing but still counts as success;
    // false is kept for an unknown id or a value that is not finite. The angular setter and
    // addForce do the same.
    if (b->motion != BodyMotion::Dynamic) return true;
    b->body->setLinearVelocity(bt(v));
    // Bullet does not move a sleeping body, so it is woken for the new velocity to take effect.
    b->body->activate(true);
    return true;
}

glm::vec3 PhysicsWorld::linearVelocity(BodyId id) const {
    const Impl::Body* b = impl_->find(id);
    return b ? gl(b->body->getLinearVelocity()) : glm::vec3(0.0f);
}

bool PhysicsWorld::setAngularVelocity(BodyId id, const glm::vec3& w) {
    Impl::Body* b = impl_->find(id);
    if (!b || !finite(w)) return false;
    if (b->motion != BodyMotion::Dynamic) return true;
    b->body->setAngularVelocity(bt(w));
    b->body->activate(true);
    return true;
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
    const Impl::Body* b = impl_->find(id);
    return b ? gl(b->body->getAngularVelocity()) : glm::vec3(0.0f);
}

// Acts through the centre of mass, so it causes no spin. Force and Acceleration are gathered and
// spent over the next step; Impulse and VelocityChange alter the velocity at once.
bool PhysicsWorld::addForce(BodyId id, const glm::vec3& f, ForceMode mode) {
    Impl::Body* b = impl_->find(id);
    if (!b || !finite(f)) return false;
    if (b->motion != BodyMotion::Dynamic) return true;
    const btVector3 v = bt(f);
    switch (mode) {
        case ForceMode::Force:
            b->body->applyCentralForce(v);
            break;
        case ForceMode::Acceleration:
            // Multiplied by mass so that the division by mass cancels out: 3 m/s² on a mass of 2
            // is a force of 6.
            b->body->applyCentralForce(v * b->mass);
            break;
        case ForceMode::Impulse:
            // The change in velocity is impulse over mass, so 6 on a mass of 2 adds 3 m/s.
            // VelocityChange below adds its value whatever the mass.
            b->body->applyCentralImpulse(v);
            break;
        case ForceMode::VelocityChange:
            b->body->setLinearVelocity(b->body->getLinearVelocity() + v);
            break;
    }
    b->body->activate(true);
    return true;
}

void PhysicsWorld::setMass(BodyId id, float mass) {
    Impl::Body* b = impl_->find(id);
    if (!b || !std::isfinite(mass) || mass <= 0.0f) return;
    b->mass = mass;
    // Inertia depends on mass, so both are set anew together. This also wakes the body. For other
    // motions the mass is only stored.
    if (b->motion == BodyMotion::Dynamic) impl_->applyFlags(*b);
}

void PhysicsWorld::setDrag(BodyId id, float drag, float angularDrag) {
    if (Impl::Body* b = impl_->find(id)) b->body->setDamping(dampingOf(drag), dampingOf(angularDrag));
}

void PhysicsWorld::setUseGravity(BodyId id, bool useGravity) {
    Impl::Body* b = impl_->find(id);
    if (!b) return;
    b->useGravity = useGravity;
    impl_->applyGravity(*b);
}

void PhysicsWorld::setGravity(const glm::vec3& g) {
    if (!finite(g)) return;
    impl_->gravity = bt(g);
    impl_->world.setGravity(impl_->gravity);
    // Each body carries its own gravity in Bullet, so existing ones must be told as well; those
    // without gravity stay at zero.
    for (auto& [id, b] : impl_->bodies) impl_->applyGravity(b);
}

// Events and reset ids describe the latest call only. They are cleared before the check of dt, so
// a step of zero, negative or non-finite length does no simulation and reports nothing, while the
// known contact pairs are kept.
void PhysicsWorld::step(float dt) {
    events_.clear();
    resetBodies_.clear();
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    // With a limit of 0 substeps Bullet takes one step of exactly dt instead of saving up time for
    // steps of its own length.
    impl_->world.stepSimulation(dt, 0, dt);
    // Comes before the contacts are compared, so that the velocities put into events are finite.
    recoverNonFiniteBodies();
    diffContacts();
}

// Only dynamic bodies are looked at, because the solver moves no others. A good body has its pose
// saved; a bad one goes back to its saved pose at rest, with its forces cleared so that the bad
// value does not come straight back.
void PhysicsWorld::recoverNonFiniteBodies() {
    for (auto& [id, b] : impl_->bodies) {
        if (b.motion != BodyMotion::Dynamic) continue;
        btRigidBody& rb = *b.body;
        if (finite(rb.getWorldTransform()) && finite(rb.getLinearVelocity()) &&
            finite(rb.getAngularVelocity())) {
            b.lastGood = rb.getWorldTransform();
            continue;
        }
        rb.setWorldTransform(b.lastGood);
        rb.setInterpolationWorldTransform(b.lastGood);
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
        rb.clearForces();
        resetBodies_.push_back(id);
    }
    // Sorted because the map has no fixed order, which keeps the reports repeatable.
    std::sort(resetBodies_.begin(), resetBodies_.end());
}

// Collects the pairs touching now and compares them with those of the last step. New pairs give
// enter events, known trigger pairs give stay events, and pairs no longer there give exit events.
// A solid contact that goes on gives no event.
void PhysicsWorld::diffContacts() {
    std::unordered_map<std::uint64_t, bool> now;
    btDispatcher& dispatcher = impl_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        // Bullet can keep a manifold for two bodies whose bounds merely overlap; without contact
        // points they are not touching.
        if (m->getNumContacts() == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const BodyId id0 = idOf(o0), id1 = idOf(o1);
        const Impl::Body* b0 = impl_->find(id0);
        const Impl::Body* b1 = impl_->find(id1);
        if (!b0 || !b1) continue;
        if (b0->motion == BodyMotion::Static && b1->motion == BodyMotion::Static) continue;
        const std::uint64_t key = pairKey(id0, id1);
        const bool trigger = b0->trigger || b1->trigger;
        // Two bodies can share more than one manifold. The first one found speaks for the pair, so
        // a pair gives at most one event per step.
        if (!now.emplace(key, trigger).second) continue;
        const bool known = impl_->pairs.count(key) != 0;
        ContactEvent e{};
        e.a = std::min(id0, id1);
        e.b = std::max(id0, id1);
        if (trigger) {
            e.kind = known ? ContactEvent::Kind::TriggerStay : ContactEvent::Kind::TriggerEnter;
        } else if (!known) {
            e.kind = ContactEvent::Kind::CollisionEnter;
        } else {
            continue;
        }
        // One contact point stands for the whole contact, even where several exist.
        const btManifoldPoint& p = m->getContactPoint(0);
        // Bullet's normal lies on body1 and points towards body0.
        const bool flipped = e.a != id0;
        e.point = gl(p.getPositionWorldOnB());
        e.normal = gl(p.m_normalWorldOnB) * (flipped ? -1.0f : 1.0f);
        // The velocities are those after the step, when the contact has already acted on them.
        const btVector3 rel = b0->body->getLinearVelocity() - b1->body->getLinearVelocity();
        e.relativeVelocity = gl(rel) * (flipped ? -1.0f : 1.0f);
        events_.push_back(e);
    }
    std::vector<std::pair<std::uint64_t, bool>> gone;
    for (const auto& [key, trigger] : impl_->pairs)
        if (!now.count(key)) gone.emplace_back(key, trigger);
    // Exits follow the enter and stay events and are ordered by the smaller id, then the larger.
    // They carry only the kind and the two ids, as there is no contact point left to read.
    std::sort(gone.begin(), gone.end());
    for (const auto& [key, trigger] : gone) {
        ContactEvent e{};
        e.kind = trigger ? ContactEvent::Kind::TriggerExit : ContactEvent::Kind::CollisionExit;
        e.a = BodyId(key >> 32);
        e.b = BodyId(key & 0xFFFFFFFFu);
        events_.push_back(e);
    }
    impl_->pairs = std::move(now);
}

// Puts a temporary sphere, which is not added to the world, against the bodies near it and
// collects the ids of those it touches. The order is the one in which Bullet finds them. A radius
// that is not positive, a centre that is not finite or an empty mask finds nothing.
std::vector<PhysicsWorld::BodyId> PhysicsWorld::overlapSphere(const glm::vec3& centre, float radius,
                                                              std::uint32_t layerMask,
                                                              bool includeTriggers) const {
    std::vector<BodyId> out;
    if (!finite(centre) || !std::isfinite(radius) || radius <= 0.0f || layerMask == 0) return out;
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(centre)));
    probe.setUserIndex(int(kNoBody));

    struct Callback : btCollisionWorld::ContactResultCallback {
        const PhysicsWorld* w;
        const btCollisionObject* probe;
        std::uint32_t mask;
        bool triggers;
        std::vector<BodyId>* out;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return passes(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers,
                          kNoBody, *w);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper* b, int, int) override {
            // Bullet can also report points where the shapes are close but still apart; a positive
            // distance is such a gap.
            if (cp.getDistance() > 0) return 0;
            const btCollisionObject* other =
                a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
            const BodyId id = idOf(other);
            // A body can report several contact points, for instance from several triangles of a
            // mesh, and is listed once.
            if (std::find(out->begin(), out->end(), id) == out->end()) out->push_back(id);
            return 0;
        }
    } cb;
    cb.w = this;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.triggers = includeTriggers;
    cb.out = &out;
    impl_->world.contactTest(&probe, cb);
    return out;
}

// `length` is in metres and `direction` may have any length, since it is scaled to 1 first; one
// shorter than a millionth has no usable direction and gives no hits.
std::vector<PhysicsWorld::RayHit> PhysicsWorld::raycastAll(const glm::vec3& origin,
                                                           const glm::vec3& direction, float length,
                                                           std::uint32_t layerMask,
                                                           bool includeTriggers) const {
    std::vector<RayHit> out;
    if (!finite(origin) || !finite(direction) || !std::isfinite(length) || length <= 0.0f || layerMask == 0)
        return out;
    const float dl = glm::length(direction);
    if (dl < 1e-6f) return out;
    const glm::vec3 dir = direction / dl;
    const btVector3 from = bt(origin), to = bt(origin + dir * length);

    struct Callback : btCollisionWorld::AllHitsRayResultCallback {
        Callback(const btVector3& f, const btVector3& t) : AllHitsRayResultCallback(f, t) {}
        const PhysicsWorld* w = nullptr;
        std::uint32_t mask = 0;
        bool triggers = false;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return passes(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers,
                          kNoBody, *w);
        }
    } cb(from, to);
    cb.w = this;
    cb.mask = layerMask;
    cb.triggers = includeTriggers;
    impl_->world.rayTest(from, to, cb);
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
        glm::vec3 n = gl(cb.m_hitNormalWorld[i]);
        const float nl = glm::length(n);
        if (nl > 1e-6f) n /= nl;
        // Bullet gives each hit as a fraction of the ray, so 0.25 on a ray of 8 metres is a
        // distance of 2.
        out.push_back(
            {idOf(cb.m_collisionObjects[i]), gl(cb.m_hitPointWorld[i]), n, cb.m_hitFractions[i] * length});
    }
    std::stable_sort(out.begin(), out.end(), [](const RayHit& x, const RayHit& y) {
        // Equal distances are ordered by body id, which keeps the result repeatable and puts hits
        // of one body side by side for the removal of doubles below.
        return x.distance < y.distance || (x.distance == y.distance && x.body < y.body);
    });
    // A ray through a shared mesh edge reports the same surface twice.
    out.erase(std::unique(out.begin(), out.end(),
                          [](const RayHit& x, const RayHit& y) {
                              return x.body == y.body && std::abs(x.distance - y.distance) < 1e-4f;
                          }),
              out.end());
    return out;
}

// Finds bodies by their bounds, not their exact shape, so it may include some that do not reach
// into the box. It serves rayHitsNearer, which needs the bounds and, for boxes, the exact form;
// the layer and trigger filter is applied here and not again there.
std::vector<PhysicsWorld::BodyInBox> PhysicsWorld::bodiesIn(const glm::vec3& lo, const glm::vec3& hi,
                                                            std::uint32_t layerMask,
                                                            bool includeTriggers) const {
    std::vector<BodyInBox> out;
    if (!finite(lo) || !finite(hi) || layerMask == 0) return out;
    struct Callback : btBroadphaseAabbCallback {
        const PhysicsWorld* w = nullptr;
        std::uint32_t mask = 0;
        bool triggers = false;
        std::vector<BodyInBox>* out = nullptr;
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (!passes(o, mask, triggers, kNoBody, *w)) return true;
            BodyInBox b{idOf(o), false};
            // Bounds are read from the broadphase tree, the ones a ray through the world is tested
            // against; they can be wider than the shape. The cast holds only while the broadphase
            // is a btDbvtBroadphase.
            const btDbvtVolume& bounds = static_cast<const btDbvtProxy*>(proxy)->leaf->volume;
            b.boundsLo = gl(bounds.Mins());
            b.boundsHi = gl(bounds.Maxs());
            if (o->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE) {
                const btTransform& t = o->getWorldTransform();
                b.isBox = true;
                b.centre = gl(t.getOrigin());
                b.rotation = gl(t.getRotation());
                // Bullet keeps a box's inner size apart from its margin; this call gives the full
                // half size.
                b.halfExtents =
                    gl(static_cast<const btBoxShape*>(o->getCollisionShape())->getHalfExtentsWithMargin());
            }
            out->push_back(b);
            return true;
        }
    } cb;
    cb.w = this;
    cb.mask = layerMask;
    cb.triggers = includeTriggers;
    cb.out = &out;
    impl_->world.getBroadphase()->aabbTest(bt(lo), bt(hi), cb);
    return out;
}

namespace {

// How far outside a box a ray must start, and how far inside its faces it must pass, for the ray
// query's hit on it to be known without trying it, metres: far more than the query's tolerance.
constexpr float kWellInside = 0.05f;

// Where the line from `o` along `d` (the box's own frame) is inside a box of half extents `h`
// centred on the origin: [enter, leave], empty when enter > leave.
void slabs(const glm::vec3& o, const glm::vec3& d, const glm::vec3& h, float& enter, float& leave) {
    enter = -std::numeric_limits<float>::infinity();
    leave = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to two faces is either between them for its whole length or misses. A
        // miss sets `enter` to infinity, which the later max keeps, so the interval stays empty.
        if (d[i] == 0.0f) {
            if (std::abs(o[i]) > h[i]) enter = std::numeric_limits<float>::infinity();
            continue;
        }
        // From o = (-5, 0, 0) along x into a box of half extents 1, near is (-1 + 5) / 1 = 4 and
        // far is 6, so the interval is [4, 6]. A negative direction gives them the other way
        // round, hence the swap.
        float near = (-h[i] - o[i]) / d[i], far = (h[i] - o[i]) / d[i];
        if (near > far) std::swap(near, far);
        enter = std::max(enter, near);
        leave = std::min(leave, far);
    }
}

// Whether the ray query meets the box nearer than `within` beyond doubt: the ray starts well
// outside it and passes through its core before then. The query's hit, which its steps approach
// from outside, then lies no further than the box's surface.
bool surelyHitsNearer(const PhysicsWorld::BodyInBox& b, const glm::vec3& origin, const glm::vec3& dir,
                      float within) {
    // A box too thin to have a core after 0.05 is taken off each face cannot be decided here, nor
    // can other shapes; false means not known, not a miss.
    const glm::vec3 core = b.halfExtents - glm::vec3(kWellInside);
    if (!b.isBox || core.x <= 0.0f || core.y <= 0.0f || core.z <= 0.0f) return false;
    const glm::quat back = glm::inverse(b.rotation);
    // The ray is brought into the box's own frame, where its faces lie along the axes. Rotation
    // keeps lengths, so the results are still metres along the ray.
    const glm::vec3 o = back * (origin - b.centre), d = back * dir;
    float enter = 0.0f, leave = 0.0f;
    slabs(o, d, b.halfExtents + glm::vec3(kWellInside), enter, leave);
    // Against the enlarged box, an entry at or behind the start means that the ray begins inside
    // or too close.
    if (!(enter > 0.0f)) return false;
    slabs(o, d, core, enter, leave);
    // For half extents of 1 and a start 5 metres away facing a side, the core of 0.95 is entered
    // at 4.05, so the answer is yes once `within` is more than 4.10.
    return enter <= leave && enter < within - kWellInside;
}

// The nearest hit fraction of a ray on one body, as a query that collects every hit finds it.
struct NearestOnOne : btCollisionWorld::RayResultCallback {
    btScalar nearest = 1.0f;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        nearest = std::min(nearest, r.m_hitFraction);
        // Returning the unchanged limit keeps Bullet from shortening the ray after a hit, as in
        // raycastAll, so both see the same hits.
        return m_closestHitFraction;
    }
};

}  // namespace

// Tells whether the ray hits one of the given bodies nearer than `within`, without collecting
// hits. Boxes that are certain are settled first by arithmetic; only if none is does the second
// loop test shapes exactly. The list should come from bodiesIn with no movement since, as its
// bounds and box poses are used as they stand.
bool PhysicsWorld::rayHitsNearer(const std::vector<BodyInBox>& bodies, const glm::vec3& origin,
                                 const glm::vec3& direction, float length, float within) const {
    // The ray exactly as `raycastAll` puts it to Bullet, and the broadphase's look at bounds.
    if (!finite(origin) || !finite(direction) || !std::isfinite(length) || length <= 0.0f) return false;
    const float dl = glm::length(direction);
    if (dl < 1e-6f) return false;
    const glm::vec3 dir = direction / dl;
    const btVector3 from = bt(origin), to = bt(origin + dir * length);
    btVector3 rayDir = to - from;
    rayDir.normalize();
    btVector3 inverse;
    unsigned signs[3];
    for (int i = 0; i < 3; ++i) {
        // A zero component gets a very large inverse instead of a division by zero. The signs tell
        // the bounds test which corner is met first on each axis.
        inverse[i] = rayDir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / rayDir[i];
        signs[i] = inverse[i] < 0;
    }
    const btScalar lambdaMax = rayDir.dot(to - from);
    const btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    std::vector<const BodyInBox*> tried;
    for (const BodyInBox& b : bodies) {
        const btVector3 bounds[2] = {bt(b.boundsLo), bt(b.boundsHi)};
        btScalar tmin = 1.0f;
        // Bodies whose bounds the ray misses are dropped, just as the search through the world
        // would not reach them.
        if (!btRayAabb2(from, inverse, signs, bounds, tmin, 0.0f, lambdaMax)) continue;
        if (surelyHitsNearer(b, origin, dir, within)) return true;
        tried.push_back(&b);
    }
    for (const BodyInBox* b : tried) {
        const Impl::Body* body = impl_->find(b->body);
        // A body destroyed since the list was made is passed over.
        if (!body) continue;
        btRigidBody* o = body->body.get();
        NearestOnOne cb;
        btCollisionWorld::rayTestSingle(fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(), cb);
        // A fraction of 1 is the starting value and means no hit. Otherwise 0.3 on a ray of 10
        // metres is a hit at 3 metres, which counts if `within` is larger.
        if (cb.nearest < 1.0f && cb.nearest * length < within) return true;
    }
    return false;
}

// Moves an upright convex shape from one point to another and returns the first solid body that
// stands in its way. Triggers are left out, and so is `ignore`, through which a mover can leave
// out its own body.
std::optional<PhysicsWorld::SweepHit> PhysicsWorld::sweep(const void* convexShape, const glm::vec3& from,
                                                          const glm::vec3& to, std::uint32_t layerMask,
                                                          BodyId ignore) const {
    const glm::vec3 motion = to - from;
    // A motion shorter than a millionth of a metre has no usable direction and counts as free.
    if (glm::dot(motion, motion) < 1e-12f) return std::nullopt;

    struct Callback : btCollisionWorld::ConvexResultCallback {
        const PhysicsWorld* w = nullptr;
        std::uint32_t mask = 0;
        BodyId ignore = kNoBody;
        btVector3 dir;
        std::optional<SweepHit> best;
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return passes(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, false, ignore,
                          *w);
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            // The normal may come in the hit object's own frame; it is then turned into world
            // space, since it is compared with the motion.
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // Surfaces that the shape slides along or moves away from do not block it, such as the
            // floor under a level move. Returning the unchanged limit lets the sweep go on to
            // later hits.
            if (n.dot(dir) >= -1e-5f) return m_closestHitFraction;
            if (r.m_hitFraction < m_closestHitFraction) {
                // Lowering the limit tells Bullet to skip anything further away, so `best` ends as
                // the nearest blocking hit.
                m_closestHitFraction = r.m_hitFraction;
                best = SweepHit{idOf(r.m_hitCollisionObject), r.m_hitFraction, gl(r.m_hitPointLocal),
                                glm::normalize(gl(n))};
            }
            return m_closestHitFraction;
        }
    } cb;
    cb.w = this;
    cb.mask = layerMask;
    cb.ignore = ignore;
    cb.dir = bt(motion);
    impl_->world.convexSweepTest(static_cast<const btConvexShape*>(convexShape),
                                 btTransform(btQuaternion::getIdentity(), bt(from)),
                                 btTransform(btQuaternion::getIdentity(), bt(to)), cb);
    return cb.best;
}

std::optional<PhysicsWorld::SweepHit> PhysicsWorld::sweepCapsule(float radius, float height,
                                                                 const glm::vec3& from, const glm::vec3& to,
                                                                 std::uint32_t layerMask,
                                                                 BodyId ignore) const {
    if (!finite(from) || !finite(to) || !(radius > 0.0f) || !(height > 0.0f)) return std::nullopt;
    const btCapsuleShape capsule(radius, std::max(0.0f, height - 2.0f * radius));
    // The cast to btConvexShape comes before the pointer turns into void, because `sweep` casts it
    // back to that same type.
    return sweep(static_cast<const btConvexShape*>(&capsule), from, to, layerMask, ignore);
}

std::optional<PhysicsWorld::SweepHit> PhysicsWorld::sweepCylinder(float radius, float height,
                                                                  const glm::vec3& from, const glm::vec3& to,
                                                                  std::uint32_t layerMask,
                                                                  BodyId ignore) const {
    if (!finite(from) || !finite(to) || !(radius > 0.0f) || !(height > 0.0f)) return std::nullopt;
    // Bullet takes half sizes for a cylinder along y, so a height of 1.8 is passed as 0.9.
    const btCylinderShape cylinder(btVector3(radius, height * 0.5f, radius));
    return sweep(static_cast<const btConvexShape*>(&cylinder), from, to, layerMask, ignore);
}

// Returns the move that takes the capsule out of the solid body it overlaps most, or zero when it
// is free. Only the deepest contact counts, so a capsule caught between several bodies may still
// overlap another after the move.
glm::vec3 PhysicsWorld::capsulePenetration(float radius, float height, const glm::vec3& position,
                                           std::uint32_t layerMask, BodyId ignore) const {
    if (!finite(position) || !(radius > 0.0f) || !(height > 0.0f)) return glm::vec3(0.0f);
    btCapsuleShape capsule(radius, std::max(0.0f, height - 2.0f * radius));
    btCollisionObject probe;
    probe.setCollisionShape(&capsule);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(position)));
    probe.setUserIndex(int(kNoBody));

    struct Callback : btCollisionWorld::ContactResultCallback {
        const PhysicsWorld* w = nullptr;
        const btCollisionObject* probe = nullptr;
        std::uint32_t mask = 0;
        BodyId ignore = kNoBody;
        float deepest = 0.0f;
        glm::vec3 push{0.0f};
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            return passes(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, false, ignore,
                          *w);
        }
        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                                 const btCollisionObjectWrapper*, int, int) override {
            const float depth = -cp.getDistance();
            // Distance is negative inside a body, so depth is positive there. Starting from 0,
            // this leaves out gaps and mere touches and keeps only a deeper overlap than the last.
            if (depth <= deepest) return 0;
            // The normal lies on the second object and points towards the first.
            const float sign = a->getCollisionObject() == probe ? 1.0f : -1.0f;
            deepest = depth;
            push = gl(cp.m_normalWorldOnB) * (sign * depth);
            return 0;
        }
    } cb;
    cb.w = this;
    cb.probe = &probe;
    cb.mask = layerMask;
    cb.ignore = ignore;
    impl_->world.contactTest(&probe, cb);
    // Overlaps up to a tenth of a millimetre count as touching, so a capsule resting on a surface
    // is not pushed on each call.
    return cb.deepest > 1e-4f ? cb.push : glm::vec3(0.0f);
}

std::size_t PhysicsWorld::bodyCount() const {
    return impl_->bodies.size();
}

}  // namespace engine
