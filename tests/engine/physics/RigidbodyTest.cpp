// Rigid bodies as a thrown object uses them: an impulse right after creation, mass, gravity.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

TEST(RigidbodyComponent, AnImpulseAtCreationGivesMomentumOverMass) {
    struct Case {
        const char* name;
        float mass;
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
        GameObject* o = world.createObject("grenade", nullptr, false);
        o->transform().setPosition({0, 10, 0});
        Rigidbody* rb = nullptr;
        if (c.bodyFirst) rb = o->addComponent<Rigidbody>();
        o->addComponent<SphereCollider>()->radius = 0.1f;
        if (!c.bodyFirst) rb = o->addComponent<Rigidbody>();
        rb->mass = c.mass;
        rb->useGravity = c.useGravity;
        o->setActive(true);
        rb->addForce({0, 0, -6}, ForceMode::Impulse);
        world.frame(0.02);
        EXPECT_NEAR(rb->velocity().z, -6.0f / c.mass, 1e-3f) << c.name;
        EXPECT_NEAR(o->transform().position().z, -6.0f / c.mass * 0.02f, 1e-3f) << c.name;
        EXPECT_NEAR(rb->velocity().y, c.useGravity ? -9.81f * 0.02f : 0.0f, 1e-3f) << c.name;
    }
}

}  // namespace
}  // namespace engine
