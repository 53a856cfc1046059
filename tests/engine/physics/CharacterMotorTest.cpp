/*
 * Steps a bare CharacterMotor through small rooms of boxes and checks where it ends up, with no
 * game objects or components involved. Each test makes a Room, whose floor has its top at y = 0,
 * puts the motor in place with teleport and then calls step with a wanted velocity. Where the
 * start must be a firm stand, settle runs first. The Room is declared before the motor, so the
 * world it was given is destroyed after it. Positions are those of the capsule's feet, which is
 * why standing on the floor reads as y = 0.
 */
#include "engine/physics/CharacterMotor.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct Room {
    PhysicsWorld world;
    // Takes half extents, so a wall at x = 3 with half 0.1 has its faces at 2.9 and 3.1. A failed
    // creation marks the test as failed and gives kNoBody, since the value may be read only on
    // success.
    PhysicsWorld::BodyId box(const glm::vec3& centre, const glm::vec3& half) {
        PhysicsWorld::BodyDesc d;
        d.shape.halfExtents = half;
        d.position = centre;
        const Result<PhysicsWorld::BodyId> made = world.createBody(d);
        EXPECT_TRUE(made) << made.error();
        return made ? made.value() : PhysicsWorld::kNoBody;
    }
    Room() { box({0, -0.5f, 0}, {50, 0.5f, 50}); }
};

// 50 steps make a second, so the loops of 100 steps below cover 2 s.
constexpr float kDt = 0.02f;
// Has to equal the radius the motor uses by default, as no test sets one; every expected distance
// from a wall is worked out with it.
constexpr float kRadius = 0.4f;

// Runs until the capsule stands on the floor.
void settle(CharacterMotor& m) {
    // Gives up after 20 steps without reporting it, so a test that depends on standing finds out
    // from its own checks.
    for (int i = 0; i < 20 && !m.grounded(); ++i) m.step(kDt, glm::vec3(0.0f));
}

TEST(CharacterMotor, StopsAtAWallAtAnySpeed) {
    struct Case {
        float speed;
        float thickness;
    };
    // At 500 units per second one step asks for 10 units, and at 1e6 for 20000, both far past the
    // wall, so looking only at the end point of a step would miss it.
    for (const Case c :
         {Case{2, 0.2f}, Case{50, 0.2f}, Case{500, 0.2f}, Case{5000, 0.05f}, Case{1e6f, 0.05f}}) {
        Room room;
        room.box({3, 2, 0}, {c.thickness * 0.5f, 2, 10});
        CharacterMotor m(room.world, {});
        m.teleport({0, 0, 0});
        settle(m);
        const float face = 3 - c.thickness * 0.5f;
        for (int i = 0; i < 100; ++i) {
            m.step(kDt, {c.speed, 0, 0});
            // Checked on every step, so that passing through or sinking in for a moment also
            // fails. A motor that never moved would pass this too, hence the second check after
            // the loop.
            ASSERT_LE(m.position().x, face - kRadius + 1e-3f) << "speed " << c.speed << " step " << i;
        }
        EXPECT_NEAR(m.position().x, face - kRadius, 0.05f) << "speed " << c.speed;
    }
}

TEST(CharacterMotor, ClimbsStepsUpToItsStepHeight) {
    struct Case {
        float stepHeight;
        bool climbs;
    };
    for (const Case c : {Case{0.1f, true}, Case{0.3f, true}, Case{0.5f, false}, Case{1.0f, false}}) {
        Room room;
        // Raised by half its height so that it rests on the floor; it covers x from 2 to 8. The
        // limit of 0.35 falls between the 0.3 and 0.5 cases.
        room.box({5, c.stepHeight * 0.5f, 0}, {3, c.stepHeight * 0.5f, 5});
        CharacterMotor::Settings s;
        s.stepHeight = 0.35f;
        CharacterMotor m(room.world, s);
        m.teleport({0, 0, 0});
        settle(m);
        for (int i = 0; i < 100; ++i) m.step(kDt, {4, 0, 0});
        if (c.climbs) {
            EXPECT_GT(m.position().x, 4.0f) << "step " << c.stepHeight;
            EXPECT_NEAR(m.position().y, c.stepHeight, 0.03f) << "step " << c.stepHeight;
            EXPECT_TRUE(m.grounded());
        } else {
            // The front of the step is at x = 2, so a blocked capsule stops with its middle at
            // 1.6.
            EXPECT_LT(m.position().x, 2.0f - kRadius + 0.01f) << "step " << c.stepHeight;
            EXPECT_NEAR(m.position().y, 0.0f, 0.03f) << "step " << c.stepHeight;
        }
    }
}

TEST(CharacterMotor, SlidesAlongAWallItWalksInto) {
    Room room;
    room.box({0, 2, 2}, {20, 2, 0.1f});  // a wall across +Z, its face at z = 1.9
    CharacterMotor m(room.world, {});
    m.teleport({0, 0, 0});
    settle(m);
    // Walk at 45 degrees into the wall for 2 s at 5 units/s.
    const glm::vec3 walk = glm::normalize(glm::vec3(1, 0, 1)) * 5.0f;
    for (int i = 0; i < 100; ++i) m.step(kDt, walk);
    EXPECT_LE(m.position().z, 1.9f - kRadius + 1e-3f);
    EXPECT_NEAR(m.position().z, 1.9f - kRadius, 0.05f);
    // Along the wall it keeps the part of its speed that is parallel to the wall.
    EXPECT_GT(m.position().x, 6.5f);
    // The part of the walk along x is 5 / sqrt(2), about 3.54, which over 2 s gives about 7.07
    // units.
    EXPECT_LT(m.position().x, 7.2f);
    EXPECT_NEAR(m.velocity().x, walk.x, 0.1f);
    EXPECT_NEAR(m.velocity().z, 0.0f, 0.05f);
}

TEST(CharacterMotor, StopsInACorner) {
    Room room;
    room.box({0, 2, 2}, {20, 2, 0.1f});
    room.box({2, 2, 0}, {0.1f, 2, 20});
    CharacterMotor m(room.world, {});
    m.teleport({0, 0, 0});
    settle(m);
    // Sliding off either wall leads into the other, so the speed has to die out in both directions
    // at once.
    for (int i = 0; i < 100; ++i) m.step(kDt, {5, 0, 5});
    EXPECT_NEAR(m.position().x, 1.9f - kRadius, 0.05f);
    EXPECT_NEAR(m.position().z, 1.9f - kRadius, 0.05f);
    EXPECT_LT(glm::length(m.velocity()), 0.2f);
}

TEST(CharacterMotor, TeleportTakesEffectAtOnceAndStopsMotion) {
    Room room;
    CharacterMotor m(room.world, {});
    m.teleport({0, 0, 0});
    settle(m);
    for (int i = 0; i < 10; ++i) m.step(kDt, {3, 0, 0});
    // Makes sure there is motion to stop, or the zero velocity below would prove nothing.
    ASSERT_GT(glm::length(m.velocity()), 1.0f);
    ASSERT_TRUE(m.teleport({10, 5, -3}));
    EXPECT_EQ(m.position(), glm::vec3(10, 5, -3));
    EXPECT_EQ(m.velocity(), glm::vec3(0.0f));
    // A position that is not a number is refused and changes nothing.
    EXPECT_FALSE(m.teleport({std::nanf(""), 0, 0}));
    EXPECT_EQ(m.position(), glm::vec3(10, 5, -3));
}

TEST(CharacterMotor, FallsLandsAndFollowsTheGroundDown) {
    Room room;
    room.box({0, 0.15f, 0}, {2, 0.15f, 5});  // a 0.3 high platform that ends at x = 2
    CharacterMotor m(room.world, {});
    m.teleport({0, 3, 0});
    for (int i = 0; i < 100; ++i) m.step(kDt, glm::vec3(0.0f));
    EXPECT_TRUE(m.grounded());
    EXPECT_NEAR(m.position().y, 0.3f, 0.03f);
    // Walking off the 0.3 edge (below the step height) keeps it on the ground the whole way.
    bool alwaysGrounded = true;
    // Covers 6 units, well past the edge at x = 2. A single step in the air turns the flag false
    // for good.
    for (int i = 0; i < 100; ++i) {
        m.step(kDt, {3, 0, 0});
        alwaysGrounded = alwaysGrounded && m.grounded();
    }
    EXPECT_TRUE(alwaysGrounded);
    EXPECT_GT(m.position().x, 5.0f);
    EXPECT_NEAR(m.position().y, 0.0f, 0.03f);
}

TEST(CharacterMotor, JumpsOnlyFromTheGroundAndComesBackDown) {
    Room room;
    CharacterMotor::Settings s;
    s.gravity = 20.0f;
    CharacterMotor m(room.world, s);
    m.teleport({0, 0, 0});
    settle(m);
    float apex = 0.0f;
    m.step(kDt, glm::vec3(0.0f), 6.0f);
    // A jump at 6 under gravity 20 lasts about 2 * 6 / 20 = 0.6 s, or 30 steps. The loop must end
    // on landing, because the jump is still being asked for and the next step would take off
    // again.
    for (int i = 0; i < 30; ++i) {
        // Asking again in the air does nothing.
        m.step(kDt, glm::vec3(0.0f), 6.0f);
        apex = std::max(apex, m.position().y);
        if (m.grounded()) break;
    }
    // v^2 / 2g = 0.9, less a little for the discrete steps.
    EXPECT_NEAR(apex, 0.9f, 0.08f);
    for (int i = 0; i < 50 && !m.grounded(); ++i) m.step(kDt, glm::vec3(0.0f));
    EXPECT_TRUE(m.grounded());
    EXPECT_NEAR(m.position().y, 0.0f, 0.03f);
}

TEST(CharacterMotor, GroundedAndIdleMeansNoVelocity) {
    Room room;
    CharacterMotor m(room.world, {});
    m.teleport({0, 0.5f, 0});
    for (int i = 0; i < 50; ++i) m.step(kDt, glm::vec3(0.0f));
    EXPECT_TRUE(m.grounded());
    EXPECT_LT(glm::length(m.velocity()), 1e-3f);
}

TEST(CharacterMotor, IsPushedOutOfABodyItWasPutInside) {
    Room room;
    room.box({0.3f, 1, 0}, {0.5f, 1, 0.5f});
    CharacterMotor m(room.world, {});
    m.teleport({0, 0, 0});
    for (int i = 0; i < 20; ++i) m.step(kDt, glm::vec3(0.0f));
    // The box covers x from -0.2 to 0.8, so its west face is the nearest way out. Clear of it
    // means 0.5 + 0.4 from its middle, and the absolute value accepts either side.
    EXPECT_GT(std::abs(m.position().x - 0.3f), 0.5f + kRadius - 0.02f);
}

}  // namespace
}  // namespace engine
