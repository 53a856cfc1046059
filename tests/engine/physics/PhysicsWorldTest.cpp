/*
 * Drives PhysicsWorld directly, with no game objects in between, and checks what ray and sphere
 * queries return, which contact events a step leaves, how layers, impulses and drag act, and which
 * input is refused. Tests share no state: each builds its own world, fills it from small
 * descriptor helpers, then queries it or steps it by 0.02 seconds at a time. Expected distances
 * follow from half extents, so a box at x = 2 with half width 0.5 begins at 1.5. Events are read
 * right after each step, because they describe that step alone.
 */
#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

using BodyId = PhysicsWorld::BodyId;
using Kind = PhysicsWorld::ContactEvent::Kind;

/// A body that must be made; a refusal fails the test and gives kNoBody.
BodyId add(PhysicsWorld& w, const PhysicsWorld::BodyDesc& d) {
    const Result<BodyId> made = w.createBody(d);
    // EXPECT rather than ASSERT, because gtest's fatal checks need a function that returns void.
    EXPECT_TRUE(made) << made.error();
    return made ? made.value() : PhysicsWorld::kNoBody;
}

// Motion and mass stay at the descriptor's defaults; `half` is measured from the centre, so {0.5,
// 1, 1} is a box one unit wide along x.
PhysicsWorld::BodyDesc box(const glm::vec3& at, const glm::vec3& half, int layer = 0, bool trigger = false) {
    PhysicsWorld::BodyDesc d;
    d.shape.halfExtents = half;
    d.position = at;
    d.layer = layer;
    d.trigger = trigger;
    return d;
}

// Layer, gravity and drag stay at their defaults, and tests change them on the returned descriptor
// before creating the body.
PhysicsWorld::BodyDesc ball(const glm::vec3& at, float radius, float mass) {
    PhysicsWorld::BodyDesc d;
    d.shape.kind = PhysicsShape::Kind::Sphere;
    d.shape.radius = radius;
    d.position = at;
    d.motion = BodyMotion::Dynamic;
    d.mass = mass;
    return d;
}

TEST(PhysicsWorld, RayReturnsEveryHitNearestFirstFilteredByLayerAndTriggers) {
    PhysicsWorld w;
    // Created out of order along the ray so that creation order cannot pass for distance order.
    const BodyId far0 = add(w, box({8, 0, 0}, {0.5f, 1, 1}, 0));
    const BodyId near0 = add(w, box({2, 0, 0}, {0.5f, 1, 1}, 0));
    const BodyId mid2 = add(w, box({6, 0, 0}, {0.5f, 1, 1}, 2));
    const BodyId trig1 = add(w, box({4, 0, 0}, {0.5f, 1, 1}, 1, true));

    struct Case {
        const char* name;
        std::uint32_t mask;
        bool triggers;
        // A length of 4 takes in the faces at 1.5 and 3.5 but stops short of those at 5.5 and 7.5.
        float length;
        std::vector<BodyId> expected;
    };
    const std::vector<Case> cases = {
        {"all layers with triggers", ~0u, true, 20, {near0, trig1, mid2, far0}},
        {"all layers, triggers ignored", ~0u, false, 20, {near0, mid2, far0}},
        {"layer 0 only", 1u << 0, true, 20, {near0, far0}},
        {"trigger layer only", 1u << 1, true, 20, {trig1}},
        {"trigger layer, triggers ignored", 1u << 1, false, 20, {}},
        {"short ray", ~0u, true, 4, {near0, trig1}},
        {"empty mask", 0u, true, 20, {}},
    };
    for (const Case& c : cases) {
        // The direction is deliberately not of unit length. Were it not normalised, a length of 4
        // would reach x = 8 and the short ray would find all four boxes.
        const auto hits = w.raycastAll({0, 0, 0}, {2, 0, 0}, c.length, c.mask, c.triggers);
        std::vector<BodyId> got;
        for (const auto& h : hits) got.push_back(h.body);
        EXPECT_EQ(got, c.expected) << c.name;
        for (std::size_t i = 0; i < hits.size(); ++i) {
            // The ray starts at the origin and runs along x, so the hit point's x must equal the
            // distance in world units.
            EXPECT_NEAR(hits[i].point.x, hits[i].distance, 1e-3f) << c.name;
            EXPECT_NEAR(hits[i].normal.x, -1.0f, 1e-3f) << c.name;
            if (i > 0) {
                EXPECT_LT(hits[i - 1].distance, hits[i].distance) << c.name;
            }
        }
    }
    const auto hits = w.raycastAll({0, 0, 0}, {1, 0, 0}, 20, ~0u, true);
    ASSERT_EQ(hits.size(), 4u);
    // Near faces lie half a unit before the centres: 2 - 0.5 = 1.5 for the first box and 8 - 0.5 =
    // 7.5 for the last.
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-3f);
    EXPECT_NEAR(hits[3].distance, 7.5f, 1e-3f);
}

TEST(PhysicsWorld, OverlapSphereFindsEachVolumeOnTheMaskedLayers) {
    PhysicsWorld w;
    // The gaps from the origin to the nearest faces are 0.5 for a, 0.7 for t, 1.7 for b and 9.5
    // for far; the radii below are picked to fall between them.
    const BodyId a = add(w, box({1, 0, 0}, {0.5f, 0.5f, 0.5f}, 0));
    const BodyId b = add(w, box({0, 0, 2.2f}, {0.5f, 0.5f, 0.5f}, 3));
    const BodyId t = add(w, box({-1.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, 3, true));
    const BodyId far = add(w, box({10, 0, 0}, {0.5f, 0.5f, 0.5f}, 0));
    (void)far;

    struct Case {
        const char* name;
        float radius;
        std::uint32_t mask;
        bool triggers;
        std::vector<BodyId> expected;
    };
    const std::vector<Case> cases = {
        {"touching the nearest only", 0.6f, ~0u, true, {a}},
        {"reaching the trigger", 0.8f, ~0u, true, {a, t}},
        {"reaching three", 1.8f, ~0u, true, {a, b, t}},
        {"triggers left out", 1.8f, ~0u, false, {a, b}},
        {"layer 3 only", 1.8f, 1u << 3, true, {b, t}},
        {"nothing in reach", 0.4f, ~0u, true, {}},
        {"zero radius", 0.0f, ~0u, true, {}},
    };
    for (const Case& c : cases) {
        auto got = w.overlapSphere({0, 0, 0}, c.radius, c.mask, c.triggers);
        // The order of overlap results is not part of what is checked, so both lists are sorted
        // before comparing.
        std::sort(got.begin(), got.end());
        auto want = c.expected;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << c.name;
    }
}

TEST(PhysicsWorld, TracksContactsAcrossSteps) {
    PhysicsWorld w;
    const BodyId area = add(w, box({0, 0, 0}, {1, 1, 1}, 0, true));
    const BodyId mover = add(w, box({-5, 0, 0}, {0.25f, 0.25f, 0.25f}));
    std::vector<Kind> seen;
    // The mover crosses the trigger at 0.5 units per step.
    for (int i = 0; i <= 20; ++i) {
        // Runs x from -5 to 5. The half widths 1 and 0.25 add up to 1.25, so the boxes are apart
        // at x = -1.5, overlap from -1 to 1, and are apart again at 1.5.
        ASSERT_TRUE(w.setPose(mover, {-5.0f + 0.5f * float(i), 0, 0}, glm::quat(1, 0, 0, 0)));
        w.step(0.02f);
        // Collected after each step; if events piled up from step to step, the enter would be
        // counted more than once.
        for (const auto& e : w.events()) {
            EXPECT_EQ(e.a, area);
            EXPECT_EQ(e.b, mover);
            seen.push_back(e.kind);
        }
    }
    // Overlapping at x = -1, -0.5, 0, 0.5 and 1: one enter, four stays, then one exit.
    std::vector<Kind> want = {Kind::TriggerEnter};
    want.insert(want.end(), 4, Kind::TriggerStay);
    want.push_back(Kind::TriggerExit);
    EXPECT_EQ(seen, want);
    // box() names no motion, yet a body placed by setPose must still read as kinematic afterwards.
    EXPECT_EQ(w.motion(mover), BodyMotion::Kinematic);

    // Removing a body reports what it touched, and the pair never comes back as an exit.
    w.setPose(mover, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    w.step(0.02f);
    // The mover is back inside the area, so this step gives a single event; the ASSERT also makes
    // sure there is a contact for destroyBody to report.
    ASSERT_EQ(w.events().size(), 1u);
    const auto lost = w.destroyBody(area);
    ASSERT_EQ(lost.size(), 1u);
    EXPECT_EQ(lost[0].other, mover);
    EXPECT_TRUE(lost[0].trigger);
    w.step(0.02f);
    EXPECT_TRUE(w.events().empty());
}

TEST(PhysicsWorld, BodiesCollideOnlyWhereTheLayerMatrixSays) {
    for (const bool collide : {true, false}) {
        PhysicsWorld w;
        std::array<std::uint32_t, 32> rows;
        // Row i holds one bit for each layer that layer i collides with. The array starts
        // uninitialised, so it is filled before single bits are cleared.
        rows.fill(~0u);
        if (!collide) {
            // The pair is cleared in both rows, so the matrix stays symmetric and says the same
            // whichever body is looked up first.
            rows[0] &= ~(1u << 5);
            rows[5] &= ~(1u << 0);
        }
        w.setLayerMatrix(rows);
        // Centre -0.5 and half height 0.5 put the top of the floor at y = 0, so a ball of radius
        // 0.25 rests with its centre at 0.25.
        add(w, box({0, -0.5f, 0}, {10, 0.5f, 10}, 0));
        auto d = ball({0, 1, 0}, 0.25f, 1);
        d.layer = 5;
        const BodyId b = add(w, d);
        bool began = false;
        for (int i = 0; i < 100; ++i) {
            w.step(0.02f);
            // Kept as a running OR, since the enter shows in one step only and later steps would
            // otherwise wipe it out.
            for (const auto& e : w.events()) began = began || e.kind == Kind::CollisionEnter;
        }
        if (collide) {
            EXPECT_NEAR(w.position(b).y, 0.25f, 0.05f);
            EXPECT_TRUE(began);
        } else {
            // A hundred steps are two seconds, in which free fall covers nearly 20 units, far past
            // this bound.
            EXPECT_LT(w.position(b).y, -1.0f);
            EXPECT_FALSE(began);
        }
    }
}

TEST(PhysicsWorld, AnImpulseChangesVelocityByItOverTheMass) {
    for (const float mass : {0.5f, 1.0f, 4.0f}) {
        PhysicsWorld w;
        auto d = ball({0, 10, 0}, 0.1f, mass);
        d.useGravity = false;
        const BodyId b = add(w, d);
        ASSERT_TRUE(w.addForce(b, {0, 0, -8}, ForceMode::Impulse));
        w.step(0.02f);
        EXPECT_NEAR(w.linearVelocity(b).z, -8.0f / mass, 1e-3f) << "mass " << mass;
        // The new velocity already moves the body in the same step: for mass 4 it is -2, giving
        // -0.04 after 0.02 seconds. Moving first and applying the impulse after would leave z at
        // 0.
        EXPECT_NEAR(w.position(b).z, -8.0f / mass * 0.02f, 1e-3f) << "mass " << mass;
    }
}

TEST(PhysicsWorld, DragSlowsABodyDown) {
    PhysicsWorld w;
    auto d = ball({0, 10, 0}, 0.1f, 1);
    d.useGravity = false;
    d.drag = 2.0f;
    const BodyId b = add(w, d);
    w.setLinearVelocity(b, {10, 0, 0});
    for (int i = 0; i < 50; ++i) w.step(0.02f);
    // One second at a drag of 2 leaves about e^-2 of the speed.
    EXPECT_NEAR(w.linearVelocity(b).x, 10.0f * std::exp(-2.0f), 0.2f);
}

TEST(PhysicsWorld, RefusesBadShapesAndValuesWithoutDisturbingOthers) {
    PhysicsWorld w;
    add(w, box({0, -0.5f, 0}, {10, 0.5f, 10}));
    // Already at rest on the floor, so any later movement would come from the refused calls below.
    const BodyId good = add(w, ball({0, 0.25f, 0}, 0.25f, 1));
    const float nan = std::nanf("");

    struct Case {
        const char* name;
        PhysicsWorld::BodyDesc desc;
    };
    // Every other field stays at its default, which leaves the shape as the sole reason for a
    // refusal.
    auto withShape = [](PhysicsShape s) {
        PhysicsWorld::BodyDesc d;
        d.shape = std::move(s);
        return d;
    };
    PhysicsShape negBox;
    negBox.halfExtents = {1, -1, 1};
    PhysicsShape zeroSphere;
    zeroSphere.kind = PhysicsShape::Kind::Sphere;
    zeroSphere.radius = 0;
    PhysicsShape badMesh;
    badMesh.kind = PhysicsShape::Kind::Mesh;
    badMesh.vertices = {{0, 0, 0}, {1, 0, 0}};
    // Two vertices allow indices 0 and 1, so index 2 points past the end.
    badMesh.indices = {0, 1, 2};
    auto nanPos = box({nan, 0, 0}, {1, 1, 1});
    auto massless = ball({0, 3, 0}, 1, 0);
    auto layer40 = box({0, 0, 0}, {1, 1, 1}, 40);
    const std::vector<Case> cases = {
        {"negative box", withShape(negBox)},
        {"zero sphere", withShape(zeroSphere)},
        {"mesh index out of range", withShape(badMesh)},
        {"non-finite position", nanPos},
        {"moving body without mass", massless},
        {"layer out of range", layer40},
    };
    for (const Case& c : cases) {
        const Result<BodyId> refused = w.createBody(c.desc);
        EXPECT_FALSE(refused) << c.name;
        // A refusal must also carry a text that says why.
        EXPECT_FALSE(refused.error().empty()) << c.name;
    }
    EXPECT_FALSE(w.setLinearVelocity(good, {nan, 0, 0}));
    EXPECT_FALSE(w.addForce(good, {0, nan, 0}, ForceMode::Impulse));
    EXPECT_FALSE(w.setPose(good, {0, std::numeric_limits<float>::infinity(), 0}, glm::quat(1, 0, 0, 0)));
    // Stepping after the refusals shows whether a bad value got into the simulation, where a NaN
    // could spread through contacts.
    for (int i = 0; i < 20; ++i) w.step(0.02f);
    const glm::vec3 p = w.position(good);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(p.y, 0.25f, 0.05f);
    // Just the floor and the good ball count; a refused body must not leave a half-made entry
    // behind.
    EXPECT_EQ(w.bodyCount(), 2u);
}

}  // namespace
}  // namespace engine
