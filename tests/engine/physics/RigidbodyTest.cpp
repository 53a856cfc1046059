// Rigid bodies as a thrown object uses them: an impulse right after creation, mass, gravity.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

TEST(RigidbodyComponent, AnImpulseAtCreationGivesMomentumOverMass) {
    struct Case {
        const char* name;
        float mass;
        // Both orders must work, since neither component may depend on the other having been added
        // first.
        bool bodyFirst;  // the Rigidbody comes before the collider on the object
        bool useGravity;
    };
    const std::vector<Case> cases = {
        {"light", 0.5f, false, false},
        {"heavy", 4.0f, false, false},
        {"body listed first", 1.0f, true, false},
        {"falling as well", 2.0f, true, true},
    };
    for (const Case& c : cases) {
        World world;
        world.addSubsystem(std::make_unique<PhysicsSystem>());
        // Created inactive, so collider, mass and gravity are all set before setActive(true)
        // brings the object to life.
        GameObject* o = world.createObject("grenade", nullptr, false);
        o->transform().setPosition({0, 10, 0});
        Rigidbody* rb = nullptr;
        if (c.bodyFirst) rb = o->addComponent<Rigidbody>();
        o->addComponent<SphereCollider>()->radius = 0.1f;
        if (!c.bodyFirst) rb = o->addComponent<Rigidbody>();
        rb->mass = c.mass;
        rb->useGravity = c.useGravity;
        o->setActive(true);
        // Given before any frame has run, so the impulse must not get lost between activation and
        // the first step.
        rb->addForce({0, 0, -6}, ForceMode::Impulse);
        world.frame(0.02);
        // For example, -6 / 0.5 = -12 for the light body and -6 / 4 = -1.5 for the heavy one.
        EXPECT_NEAR(rb->velocity().z, -6.0f / c.mass, 1e-3f) << c.name;
        EXPECT_NEAR(o->transform().position().z, -6.0f / c.mass * 0.02f, 1e-3f) << c.name;
        // One step of gravity gives -9.81 * 0.02, about -0.196, whatever the mass.
        EXPECT_NEAR(rb->velocity().y, c.useGravity ? -9.81f * 0.02f : 0.0f, 1e-3f) << c.name;
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(RigidbodyComponent, ItsChildrensCollidersMoveWithItWithoutPushingIt) {
    World world;
    world.addSubsystem(std::make_unique<PhysicsSystem>());
    GameObject* floor = world.createObject("floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider>()->size = {20, 1, 20};
    GameObject* crate = world.createObject("crate", nullptr, false);
    crate->transform().setPosition({0, 2, 0});
    crate->addComponent<BoxCollider>();
    crate->addComponent<Rigidbody>();
    // A handle overlapping the crate's own box: a solid part of the same moving object.
    GameObject* handle = world.createObject("handle", crate);
    // Centred on the crate's top face, so half the sphere lies inside the box. If the two pushed
    // each other, the crate would drift or never settle.
    handle->transform().setLocalPosition({0, 0.5f, 0});
    handle->addComponent<SphereCollider>()->radius = 0.3f;
    crate->setActive(true);
    // Three seconds, ample for a drop of 1.5 units and for coming to rest.
    for (int i = 0; i < 150; ++i) world.frame(0.02);
    const Vec3 p = crate->transform().position();
    EXPECT_NEAR(p.x, 0.0f, 0.01f);
    EXPECT_NEAR(p.z, 0.0f, 0.01f);
    EXPECT_NEAR(p.y, 0.5f, 0.05f);
    EXPECT_LT(glm::length(crate->getComponent<Rigidbody>()->velocity()), 0.05f);
    // The crate rests at 0.5 and the handle keeps its offset of 0.5 above that.
    EXPECT_NEAR(handle->transform().position().y, 1.0f, 0.05f);
}

}  // namespace
}  // namespace engine
