// Overlap and ray queries on components, the ray query component, project layer data, bad input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/RayQuery.h"
#include "engine/physics/RaysInBox.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

// Seconds for one frame. At time scale 1 a frame of this length runs one fixed step, which the ray
// query tests rely on when they count reports.
constexpr double kStep = 0.02;

// A world with physics in it. The world owns the subsystem and every object made here, so
// `physics` and the pointers from box() are valid no longer than the Range, and an object's
// pointer no longer than the object.
struct Range {
    World world;
    PhysicsSystem* physics;
    explicit Range(WorldOptions o = {}) : world(std::move(o)) {
        physics = world.addSubsystem(std::make_unique<PhysicsSystem>());
    }
    // The collider keeps its default size of one unit per side, so its faces lie half a unit from
    // `at`: a box at z = -3 is met from the origin at 2.5.
    GameObject* box(const std::string& name, const Vec3& at, int layer = 0, bool trigger = false) {
        GameObject* o = world.createObject(name);
        o->setLayer(layer);
        o->transform().setPosition(at);
        o->addComponent<BoxCollider>()->isTrigger = trigger;
        return o;
    }
};

// Sorted, because overlap results are compared without regard to order. Duplicates stay, so an
// object with two colliders in reach is named twice.
std::vector<std::string> names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject().name());
    std::sort(out.begin(), out.end());
    return out;
}

// Left in the order given, since for rays that order is what the tests check. A hit whose object
// has been destroyed reads as "<gone>" instead of being dereferenced.
std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
    std::vector<std::string> out;
    for (const RaycastHit& h : hits) out.push_back(h.gameObject ? h.gameObject->name() : "<gone>");
    return out;
}

TEST(PhysicsQueries, OverlapSphereReturnsEachVolumeOnTheMaskedLayers) {
    Range r;
    // Faces are 0.7 from the origin, inside the query radius of 1. No frame runs before the first
    // query, so colliders must be found as soon as they are added.
    r.box("wall", {1.2f, 0, 0}, 0);
    r.box("item", {0, 0, 1.2f}, 8, true);
    GameObject* monster = r.box("monster", {-1.2f, 0, 0}, 9);
    // A second volume on the same object: the monster is found twice.
    monster->addComponent<SphereCollider>()->radius = 0.3f;
    // Shares the monster's layer but is 8.5 away, so the mask alone cannot keep it out of the
    // results.
    r.box("far", {0, 0, -9}, 9);

    struct Case {
        const char* name;
        std::uint32_t mask;
        bool triggers;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"every layer", ~0u, true, {"item", "monster", "monster", "wall"}},
        {"monsters only", 1u << 9, true, {"monster", "monster"}},
        {"items are triggers", 1u << 8, true, {"item"}},
        {"triggers left out", ~0u, false, {"monster", "monster", "wall"}},
        {"no layer", 0u, true, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(names(Physics::overlapSphere({0, 0, 0}, 1.0f, c.mask, c.triggers)), c.expected) << c.name;
    // Objects moved by code this frame are found where they now are.
    monster->transform().setPosition({0, 0, -20});
    EXPECT_EQ(names(Physics::overlapSphere({0, 0, -20}, 1.0f, 1u << 9)),
              (std::vector<std::string>{"monster", "monster"}));
}

TEST(PhysicsQueries, RaycastAllIsOrderedByDistanceAndKeepsWeakHandles) {
    Range r;
    // Created out of distance order, so the sorted result cannot come from creation order.
    r.box("c", {0, 0, -9}, 0);
    r.box("a", {0, 0, -3}, 0);
    GameObject* b = r.box("b", {0, 0, -6}, 2);
    r.box("t", {0, 0, -4.5f}, 0, true);
    const auto all = r.physics->raycastAll({0, 0, 0}, kForward, 50, ~0u, true);
    EXPECT_EQ(names(all), (std::vector<std::string>{"a", "t", "b", "c"}));
    ASSERT_EQ(all.size(), 4u);
    // Forward is -z here: the box at -3 has its near face at -2.5, and the normal there points
    // back along +z.
    EXPECT_NEAR(all[0].distance, 2.5f, 1e-3f);
    EXPECT_NEAR(all[0].point.z, -2.5f, 1e-3f);
    EXPECT_NEAR(all[0].normal.z, 1.0f, 1e-3f);
    // The mask leaves out b's layer 2 and the flag leaves out the trigger t, which leaves the two
    // solid boxes on layer 0.
    EXPECT_EQ(names(r.physics->raycastAll({0, 0, 0}, kForward, 50, ~(1u << 2), false)),
              (std::vector<std::string>{"a", "c"}));
    // A kept hit reads as none once its object is destroyed.
    r.world.destroy(b);
    // The hits in `all` were taken before the destruction; index 2 is b in the order checked
    // above.
    r.world.frame(kStep);
    EXPECT_FALSE(all[2].gameObject);
    EXPECT_FALSE(all[2].collider);
}

// The first hit straight ahead from the origin on `mask`: its name and distance, or "-".
std::string ahead(PhysicsSystem& p, std::uint32_t mask) {
    const auto hit = p.raycast({0, 0, 0}, kForward, 50, mask);
    if (!hit) return "-";
    // Tenths rounded to a whole number make distances comparable as text: 2.5 becomes "25", and
    // small float errors disappear.
    return hit->gameObject->name() + " " + std::to_string(int(std::lround(hit->distance * 10)));
}

TEST(PhysicsQueries, AQuerySeesEveryColliderOnItsLayersAsItNowIsWhicheverLayersEarlierQueriesLookedAt) {
    Range r;
    GameObject* wall = r.box("wall", {0, 0, -3}, 0);
    GameObject* monster = r.box("monster", {0, 0, -6}, 9);
    // Brings both bodies up to date first, so that each change below is the only thing a query has
    // to catch up with.
    r.world.frame(kStep);
    constexpr std::uint32_t kWalls = 1u << 0, kMonsters = 1u << 9;
    struct Case {
        const char* name;
        std::function<void()> change;
        // The order matters: a query on one layer must not mark changes on other layers as dealt
        // with, or the next mask would see an old place.
        std::vector<std::pair<std::uint32_t, std::string>> seen;  // in this order, after the change
    };
    const std::vector<Case> cases = {
        {"a monster moved in front of the wall, a walls-only ray first",
         [&] {
             // The near face comes to 1.5. The walls-only ray goes first and must neither see this
             // move nor lose it for the ray that follows.
             monster->transform().setPosition({0, 0, -2});
         },
         {{kWalls, "wall 25"}, {kMonsters, "monster 15"}, {~0u, "monster 15"}}},
        {"moved back, looked for by monsters first",
         [&] {
             monster->transform().setPosition({0, 0, -6});
         },
         {{kMonsters, "monster 55"}, {~0u, "wall 25"}}},
        {"the monster put on the walls' layer",
         [&] {
             // Layer and place change together, so the monster must be gone from its old layer as
             // well as found on the new one.
             monster->setLayer(0);
             monster->transform().setPosition({0, 0, -2});
         },
         {{kWalls, "monster 15"}, {kMonsters, "-"}}},
        {"the wall, never moved, put on the monsters' layer",
         [&] { wall->setLayer(9); },
         {{kWalls, "monster 15"}, {kMonsters, "wall 25"}}},
        {"a shape grown by code on another layer than the last ray's",
         [&] {
             monster->transform().setPosition({0, 0, -9});
             // Set with no refresh() call. A cube of side 3 centred at -3 begins at -1.5, hence
             // 15, while the monster at -9 begins at 8.5.
             wall->getComponent<BoxCollider>()->size = Vec3(3.0f);
         },
         {{kWalls, "monster 85"}, {kMonsters, "wall 15"}}},
    };
    // The cases build on each other: each starts from the places and layers the one before it
    // left, so they cannot be reordered or run alone.
    for (const Case& c : cases) {
        c.change();
        for (const auto& [mask, expected] : c.seen) EXPECT_EQ(ahead(*r.physics, mask), expected) << c.name;
    }
}

TEST(PhysicsQueries, ABurstHoldsTheCollidersOfEachLayerAsItsFirstQueryOnThemFoundThem) {
    Range r;
    GameObject* wall = r.box("wall", {0, 0, -3}, 0);
    GameObject* monster = r.box("monster", {0, 0, -6}, 9);
    r.world.frame(kStep);
    {
        // Lives to the end of this block. While it does, the first query on a layer fixes where
        // that layer's colliders are for the queries that follow.
        const Physics::QueryBurst burst;
        EXPECT_EQ(ahead(*r.physics, 1u << 0), "wall 25");
        wall->transform().setPosition({0, 0, -4});
        // Layer 9 has not been queried within the burst yet, so this move still counts and puts
        // the near face at 7.5.
        monster->transform().setPosition({0, 0, -8});
        EXPECT_EQ(ahead(*r.physics, 1u << 0), "wall 25") << "held where the burst's first look found it";
        EXPECT_EQ(ahead(*r.physics, 1u << 9), "monster 75") << "the first look at its layer comes now";
        monster->transform().setPosition({0, 0, -2});
        // The wall stands at -4 and the monster at -2 by now. Without holding, this ray would give
        // "monster 15".
        EXPECT_EQ(ahead(*r.physics, ~0u), "wall 25") << "both layers held";
    }
    // The burst is over, so queries see the present places again: the monster's face at 1.5 and
    // the wall's at 3.5.
    EXPECT_EQ(ahead(*r.physics, ~0u), "monster 15");
    EXPECT_EQ(ahead(*r.physics, 1u << 0), "wall 35");
}

TEST(PhysicsQueries, ABoxHoldsTheBodiesWhoseBoundsReachIntoItAndNoRayInsideItMeetsAnyOther) {
    // Four bodies stand around the origin, one on each side, each with its near bound at 2.5. A
    // query box reaching to 2 misses them all, and stretching one side to 2.6 takes in just the
    // body there.
    Range r;
    GameObject* wall = r.box("wall", {3, 0, 0}, 0);  // bounds from x 2.5 to 3.5
    r.box("monster", {-3, 0, 0}, 9);
    r.box("gate", {0, 0, 3}, 0, true);
    GameObject* post = r.world.createObject("post");
    post->transform().setPosition({0, 0, -3});
    post->addComponent<SphereCollider>()->radius = 0.5f;
    struct Case {
        const char* name;
        Vec3 lo, hi;
        std::uint32_t mask;
        bool triggers;
        std::vector<std::string> bodies;
    };
    const std::vector<Case> cases = {
        {"open ground between them", {-2, -1, -2}, {2, 1, 2}, ~0u, false, {}},
        {"reaching the wall", {-2, -1, -2}, {2.6f, 1, 2}, ~0u, false, {"wall"}},
        {"reaching the monster, walls only", {-2.6f, -1, -2}, {2, 1, 2}, 1u << 0, false, {}},
        {"reaching the monster, monsters too", {-2.6f, -1, -2}, {2, 1, 2}, ~0u, false, {"monster"}},
        {"reaching the gate, a trigger", {-2, -1, -2}, {2, 1, 2.6f}, ~0u, false, {}},
        {"reaching the gate, triggers too", {-2, -1, -2}, {2, 1, 2.6f}, ~0u, true, {"gate"}},
        {"reaching the post", {-2, -1, -2.6f}, {2, 1, 2}, ~0u, false, {"post"}},
        {"above them all", {-9, 5, -9}, {9, 6, 9}, ~0u, true, {}},
    };
    // Turns body ids back into object names, sorted for comparison, and checks on the way that
    // isBox is set for box colliders and not for the post, which is a sphere.
    auto found = [&](const Case& c) {
        std::vector<std::string> out;
        for (const PhysicsWorld::BodyInBox& b : r.physics->bodiesIn(c.lo, c.hi, c.mask, c.triggers)) {
            const Collider* owner = r.physics->colliderOf(b.body);
            out.push_back(owner ? owner->gameObject().name() : "<none>");
            EXPECT_EQ(b.isBox, out.back() != "post") << c.name;
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(found(c), c.bodies) << c.name;
        // Where a box holds no body, no ray inside it meets anything.
        if (c.bodies.empty()) {
            // Rays of length 1.9 from the centre stay inside, as the centre of each empty box is
            // at least 2 from its sides. A ray leaving the box could meet a body outside it and
            // prove nothing.
            for (const Vec3& dir : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)})
                EXPECT_TRUE(
                    r.physics->raycastAll((c.lo + c.hi) * 0.5f, dir, 1.9f, c.mask, c.triggers).empty())
                    << c.name;
        }
    }
    // Moved by code this frame: found where it now is.
    wall->transform().setPosition({1, 0, 0});
    // At x = 1 the wall covers 0.5 to 1.5, inside a box that held nothing before. No frame has run
    // since the move.
    EXPECT_EQ(found({"moved", {-2, -1, -2}, {2, 1, 2}, 1u << 0, false, {}}),
              std::vector<std::string>{"wall"});
}

TEST(PhysicsQueries, RaysInABoxAnswerAsTheRayQueryDoes) {
    // Turned and stretched boxes, as walls and hedges are, a plate thinner than the query's margin,
    // and then a round post among them; rays from all round, at all heights: through them, grazing
    // their faces and edges, starting inside or on them, stopping short of them.
    struct Wall {
        // `euler` is in degrees, and `size` is the full extent, not half of it.
        Vec3 at, size, euler;
    };
    const std::vector<Wall> walls = {
        {{0, 0, 0}, {4, 2, 0.6f}, {0, 0, 0}},
        {{2.2f, 0, 0.4f}, {0.8f, 2.2f, 5}, {0, 33, 0}},
        {{-1.5f, 0.5f, 0}, {1.5f, 1, 1.5f}, {20, -50, 10}},
        {{0, 0, -2.5f}, {0.06f, 3, 2}, {0, 90, 0}},
    };
    // Everything is checked twice, so that a sphere among the boxes must not change how closely
    // the two ways of asking agree.
    for (const bool post : {false, true}) {
        SCOPED_TRACE(post ? "with a post" : "boxes only");
        Range r;
        for (const Wall& w : walls) {
            GameObject* o = r.world.createObject("wall");
            o->transform().setPosition(w.at);
            o->transform().setRotation(eulerDeg(w.euler));
            o->addComponent<BoxCollider>()->size = w.size;
        }
        // Left at the origin, inside the first wall. That wall is 0.6 thick, so the sphere of
        // radius 0.4 bulges 0.1 out of each side.
        if (post) r.world.createObject("post")->addComponent<SphereCollider>()->radius = 0.4f;
        // Stands in the way of many rays but on layer 9, so both the box and the reference ray
        // must pass over it.
        r.box("monster", {0, 0, 1.5f}, 9);
        r.world.frame(kStep);
        // Must hold every ray below: origins lie at most 4 from the axis and rays are 3 long, so
        // none gets further than 7 sideways.
        const RaysInBox rays(Vec3(-9), Vec3(9), 1u << 0);
        // With nothing gathered, hitsNearer would have no walls to compare, so the test stops
        // here.
        ASSERT_FALSE(rays.empty());
        int hits = 0, misses = 0;
        // 96 bearings, 7 heights, 6 distances and 5 directions make 20160 rays, each compared at
        // three limits.
        for (int a = 0; a < 96; ++a)
            for (const float height : {-1.1f, -0.9f, -0.5f, 0.0f, 0.7f, 0.98f, 1.3f})
                for (const float from : {0.0f, 0.3f, 1.0f, 1.9f, 2.6f, 4.0f})
                    for (const float off : {3.14159265f, 2.9f, 2.2f, 1.6f, 0.4f}) {
                        // The origin lies on a circle at this angle, and `off` turns the ray from
                        // pointing outward: pi aims it straight at the axis, 1.6 runs nearly along
                        // the circle, and 0.4 leads mostly away.
                        const float turn = 6.2831853f * float(a) / 96.0f;
                        const Vec3 origin(from * std::cos(turn), height, from * std::sin(turn));
                        const Vec3 dir(std::cos(turn + off), 0.0f, std::sin(turn + off));
                        // The reference answer, asked once per ray, since the limits below only
                        // change how its distance is judged.
                        const auto ray = Physics::raycast(origin, dir, 3.0f, 1u << 0);
                        for (const float within : {0.5f, 1.3f, 2.95f}) {
                            // Strictly nearer: a first hit at 1.0 counts within 1.3 but not within
                            // 0.5, and a ray that meets nothing never counts.
                            const bool expected = ray && ray->distance < within;
                            // ASSERT ends the test at the first difference, which would otherwise
                            // be repeated for thousands of rays.
                            ASSERT_EQ(rays.hitsNearer(origin, dir, 3.0f, within), expected)
                                << "from " << origin.x << "," << origin.y << "," << origin.z << " along "
                                << dir.x << "," << dir.z << " within " << within;
                            (expected ? hits : misses) += 1;
                        }
                    }
        // Guards the test itself: a change to the walls or rays that made nearly all answers alike
        // would leave the comparison with little to show.
        EXPECT_GT(hits, 5000);
        EXPECT_GT(misses, 5000);
    }
    // With nothing in the box, nothing is met.
    Range r;
    r.box("wall", {3, 0, 0}, 0);
    r.world.frame(kStep);
    // The wall begins at 2.5 and this box ends at 2, so nothing is gathered, and asking about a
    // ray must still work and answer false.
    const RaysInBox open({-2, -1, -2}, {2, 1, 2}, ~0u);
    EXPECT_TRUE(open.empty());
    EXPECT_FALSE(open.hitsNearer({0, 0, 0}, {1, 0, 0}, 1.9f, 1.9f));
}

TEST(RayQueryComponent, ReportsItsHitsToSubscribersInOrder) {
    struct Case {
        const char* name;
        bool allHits;
        bool ignoreOwn;
        RayQuery::Timing timing;
        double timeScale;
        std::vector<std::string> expected;  // of the last report; "none" when nothing was reported
    };
    const std::vector<Case> cases = {
        {"all hits each step", true, true, RayQuery::Timing::FixedStep, 1.0, {"near", "far"}},
        {"the nearest only", false, true, RayQuery::Timing::FixedStep, 1.0, {"near"}},
        {"its own body counts when asked",
         true,
         false,
         RayQuery::Timing::FixedStep,
         1.0,
         {"shooter", "near", "far"}},
        {"each frame", true, true, RayQuery::Timing::Frame, 1.0, {"near", "far"}},
        {"physics steps stand still at time scale 0", true, true, RayQuery::Timing::FixedStep, 0.0, {"none"}},
    };
    // Each case gets a new world, so subscribers and reports do not carry over.
    for (const Case& c : cases) {
        Range r;
        r.box("near", {0, 1, -5});
        r.box("far", {0, 1, -10});
        GameObject* shooter = r.world.createObject("shooter");
        auto* capsule = shooter->addComponent<CapsuleCollider>();
        capsule->center = {0, 1, 0};
        // A child of the shooter, which makes the capsule part of the gun's own hierarchy, the
        // part ignoreOwnHierarchy leaves out.
        GameObject* gun = r.world.createObject("gun", shooter);
        gun->transform().setLocalPosition({0, 1, 2});  // behind the shooter, aiming through it
        auto* q = gun->addComponent<RayQuery>();
        q->allHits = c.allHits;
        q->ignoreOwnHierarchy = c.ignoreOwn;
        q->timing = c.timing;
        std::vector<std::string> order;
        // Stays "none" if no report comes. A report without hits would make the list empty
        // instead, so the two can be told apart.
        std::vector<std::string> last = {"none"};
        q->subscribe([&](const std::vector<RaycastHit>& hits) {
            order.push_back("first");
            last = names(hits);
        });
        q->subscribe([&](const std::vector<RaycastHit>&) { order.push_back("second"); });
        // At scale 0 the frame runs no fixed step, so a query timed to fixed steps has no occasion
        // to report.
        r.world.setTimeScale(c.timeScale);
        r.world.frame(kStep);
        EXPECT_EQ(last, c.expected) << c.name;
        if (c.expected != std::vector<std::string>{"none"}) {
            // Exactly one call each also shows that a single frame gave a single report, not just
            // that the order held.
            EXPECT_EQ(order, (std::vector<std::string>{"first", "second"})) << c.name;
        }
    }
}

TEST(RayQueryComponent, ReportsAnEmptyListWhenTheTargetLeaves) {
    Range r;
    GameObject* target = r.box("target", {0, 0, -5});
    GameObject* gun = r.world.createObject("gun");
    auto* q = gun->addComponent<RayQuery>();
    std::vector<std::size_t> sizes;
    const int id = q->subscribe([&](const std::vector<RaycastHit>& hits) { sizes.push_back(hits.size()); });
    r.world.frame(kStep);
    // Moves the target sideways out of the ray's path; the query must report the loss as an empty
    // list rather than keep silent.
    target->transform().setPosition({30, 0, 0});
    r.world.frame(kStep);
    q->unsubscribe(id);
    r.world.frame(kStep);
    // One entry for each of the first two frames. The third frame runs after the unsubscribe and
    // must add nothing.
    EXPECT_EQ(sizes, (std::vector<std::size_t>{1, 0}));
}

TEST(PhysicsProjectData, TheLayerMatrixComesFromProjectData) {
    struct Case {
        const char* name;
        const char* file;  // null: no file at all
        bool ballFallsThrough;
        const char* logged;  // part of an error line, or null
    };
    // In the out-of-range case the valid pair [0, 5] is dropped along with the bad one: the ball
    // lands, so a faulty list is refused whole and not applied in part.
    const std::vector<Case> cases = {
        {"no project file: everything collides", nullptr, false, nullptr},
        {"layers 0 and 5 ignore each other", R"({"ignoreCollisions": [[0, 5]]})", true, nullptr},
        {"other pairs do not matter", R"({"ignoreCollisions": [[1, 5], [0, 6]]})", false, nullptr},
        {"a layer out of range: defaults kept", R"({"ignoreCollisions": [[0, 5], [0, 40]]})", false,
         "project/physics: ignoreCollisions[1]: layers are 0 to 31"},
        {"not JSON", "{ignore", false, "project/physics"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        if (c.file) dir.write("project/physics.json", c.file);
        // Starts before the world is built, so that errors logged while the project data is read
        // are caught too.
        log::Capture capture;
        WorldOptions o;
        o.resourceRoot = dir.path();
        Range r(o);
        GameObject* floor = r.box("floor", {0, -0.5f, 0}, 0);
        // One unit high around y = -0.5, which puts the top at 0.
        floor->getComponent<BoxCollider>()->size = {10, 1, 10};
        GameObject* ball = r.world.createObject("ball");
        ball->setLayer(5);
        ball->transform().setPosition({0, 1, 0});
        ball->addComponent<SphereCollider>()->radius = 0.25f;
        ball->addComponent<Rigidbody>();
        // 1.2 seconds. An unhindered ball falls about 7 units from y = 1, while a stopped one
        // rests near 0.25, so -1 separates the two clearly.
        for (int i = 0; i < 60; ++i) r.world.frame(kStep);
        EXPECT_EQ(ball->transform().position().y < -1.0f, c.ballFallsThrough) << c.name;
        if (c.logged) {
            EXPECT_TRUE(capture.contains(c.logged)) << c.name;
        } else {
            // Valid data and a missing file must both pass without any logged line.
            EXPECT_TRUE(capture.lines().empty()) << c.name;
        }
    }
}

TEST(PhysicsBadInput, IsLoggedWithTheObjectAndNeverSpreads) {
    Range r;
    // The floor and the ball resting on it are the bystanders: they stay in the world through
    // every bad case and are checked at the end.
    GameObject* floor = r.box("floor", {0, -0.5f, 0});
    floor->getComponent<BoxCollider>()->size = {10, 1, 10};
    GameObject* ball = r.world.createObject("ball");
    ball->transform().setPosition({0, 0.25f, 0});
    ball->addComponent<SphereCollider>()->radius = 0.25f;
    Rigidbody* body = ball->addComponent<Rigidbody>();
    const float nan = std::nanf("");

    struct Case {
        const char* name;
        std::function<void()> act;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"a box of negative size",
         [&] {
             GameObject* o = r.world.createObject("flat");
             auto* b = o->addComponent<BoxCollider>();
             b->size = {1, -1, 1};
             // Applies the new size at once, so the message is logged inside this case and not in
             // some later frame.
             b->refresh();
         },
         "'flat': BoxCollider not created: box size must be positive"},
        {"a sphere of zero radius",
         [&] {
             GameObject* p = r.world.createObject("parent");
             // Made as a child, so that the log must give the whole path "parent/dot" and not just
             // the object's own name.
             GameObject* o = r.world.createObject("dot", p);
             auto* s = o->addComponent<SphereCollider>();
             s->radius = 0;
             s->refresh();
         },
         "'parent/dot': SphereCollider not created: sphere radius must be positive"},
        {"an object put at a non-finite place",
         [&] {
             // Starts at a valid place, so the body exists and it is the later move that is
             // refused, during the frame.
             GameObject* o = r.box("lost", {3, 3, 3});
             o->transform().setPosition({nan, 0, 0});
             r.world.frame(kStep);
         },
         "'lost': not moved"},
        {"a non-finite velocity",
         [&] {
             body->setVelocity({0, nan, 0});
         },
         "'ball': velocity ignored"},
        {"a non-finite force",
         [&] {
             body->addForce({nan, 0, 0}, ForceMode::Impulse);
         },
         "'ball': force ignored"},
        {"a body without mass",
         [&] {
             GameObject* o = r.world.createObject("ghost");
             o->addComponent<SphereCollider>();
             // The mass belongs to the Rigidbody, but the message names the SphereCollider, as
             // that is the part that could not be created.
             o->addComponent<Rigidbody>()->mass = 0;
             o->getComponent<Rigidbody>()->refresh();
         },
         "'ghost': SphereCollider not created: a moving body needs a positive mass"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a message from an earlier one cannot satisfy this check.
        log::Capture capture;
        c.act();
        EXPECT_TRUE(capture.contains(c.logged))
            << c.name << ": " << (capture.lines().empty() ? "" : capture.lines()[0]);
    }
    // The bad objects are still in the world, so these frames show whether anything non-finite
    // reaches the ball.
    for (int i = 0; i < 30; ++i) r.world.frame(kStep);
    const Vec3 p = ball->transform().position();
    EXPECT_TRUE(isFinite(p));
    EXPECT_NEAR(p.y, 0.25f, 0.05f);
    EXPECT_TRUE(isFinite(body->velocity()));
}

}  // namespace
}  // namespace engine
