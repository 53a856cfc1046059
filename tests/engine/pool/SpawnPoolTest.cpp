/*
 * Checks a pool that hands out instances of templates, takes them back and hands them out again.
 * Each fixture test writes its templates and a scene to a temporary folder, loads the scene into a
 * World and finds the pool by name, so spawning goes through the same data path as a game.
 * Instances move between spawned and returned, and the tests follow them by comparing Transform
 * pointers and instance counts. The delayed despawns depend on running frames of the world. The
 * last test has no fixture, as its scenes are meant to fail to load.
 */
#include "engine/pool/SpawnPool.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/pool/PoolRegistry.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

// Counts its own lifecycle, so a test sees when an instance was woken.
class Spark : public Component {
public:
    NR_COMPONENT(Spark);
    int awakes = 0, enables = 0, disables = 0;
    void awake() override { ++awakes; }
    void onEnable() override { ++enables; }
    void onDisable() override { ++disables; }
    static void Register(TypeRegistry& r) { r.add<Spark>(); }
};

class SpawnPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The types are registered before the scene loads, because the JSON files name their
        // components by type string.
        Spark::Register(TypeRegistry::global());
        registerPoolComponents(TypeRegistry::global());
        dir.write("fx/Spark.json", R"({"name": "Spark", "components": [{"type": "Spark"}]})");
        dir.write("fx/Smoke.json", R"({"name": "Smoke", "active": true})");
        // Spark is preloaded twice, while Smoke has no preload and goes by another name in the
        // pool, so the tests can tell the template's path from its pool name.
        dir.write("scenes/Pools.json", R"({"objects": [{"name": "Pools", "components": [{"type": "SpawnPool",
            "templates": [{"template": "fx/Spark", "preload": 2}, {"template": "fx/Smoke", "name": "Puff"}]}]}]})");
        world = std::make_unique<World>(WorldOptions{dir.path()});
        ASSERT_TRUE(world->loadSceneNow("Pools"));
        pool = PoolRegistry::find("Pools");
        ASSERT_NE(pool, nullptr);
    }

    // Declared before the world, so it is destroyed after it and the files outlast their user. The
    // pool pointer owns nothing; the pool lives and dies with its object in the world.
    test::TempDir dir;
    std::unique_ptr<World> world;
    SpawnPool* pool = nullptr;
};

TEST_F(SpawnPoolTest, PrefillsInactiveAndHandsDespawnedInstancesOutAgain) {
    EXPECT_EQ(pool->instanceCount("Spark"), 2u);
    EXPECT_EQ(pool->instanceCount("Puff"), 0u);
    // With no Puff made yet, all children are preloaded Sparks, so the component can be used
    // without a null check.
    for (GameObject* child : pool->gameObject().children()) {
        EXPECT_FALSE(child->activeSelf());
        EXPECT_EQ(child->getComponent<Spark>()->awakes, 0) << "nothing of an instance runs before its spawn";
    }

    const Quat turn = eulerDeg({0, 90, 0});
    Transform* a = pool->spawn("Spark", {1, 2, 3}, turn);
    Transform* b = pool->spawn("Spark", {4, 5, 6}, Quat(1, 0, 0, 0));
    Transform* c = pool->spawn("Spark", {7, 8, 9}, Quat(1, 0, 0, 0));  // the third grows the pool
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(pool->instanceCount("Spark"), 3u);
    EXPECT_TRUE(a->gameObject().activeInHierarchy());
    EXPECT_EQ(a->gameObject().parent(), &pool->gameObject());
    EXPECT_NEAR(glm::distance(a->position(), Vec3(1, 2, 3)), 0.0f, 1e-5f);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(glm::abs(glm::dot(a->rotation(), turn)), 1.0f, 1e-5f);
    EXPECT_TRUE(pool->isSpawned(*a));

    // Returned instances go back under the pool (wherever they were moved) and come out again.
    b->gameObject().setParent(nullptr);
    pool->despawn(*b);
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_EQ(b->gameObject().parent(), &pool->gameObject());
    EXPECT_FALSE(pool->isSpawned(*b));
    Transform* again = pool->spawn("Spark", {0, 0, 0}, Quat(1, 0, 0, 0));
    // The other two are still out, so b is the one free instance; a pool that did not reuse it
    // would have grown to 4.
    EXPECT_EQ(again, b);
    EXPECT_EQ(pool->instanceCount("Spark"), 3u);
    Spark* spark = again->gameObject().getComponent<Spark>();
    // Awake runs once in an instance's life, while enable runs at each spawn: two spawns and one
    // despawn give 1, 2 and 1.
    EXPECT_EQ(spark->awakes, 1);
    EXPECT_EQ(spark->enables, 2);
    EXPECT_EQ(spark->disables, 1);

    // A second despawn of a returned instance changes nothing.
    pool->despawn(*c);
    pool->despawn(*c);
    EXPECT_EQ(pool->spawn("Spark", {}, Quat(1, 0, 0, 0)), c);
    EXPECT_EQ(pool->spawn("Spark", {}, Quat(1, 0, 0, 0))->gameObject().name(), "Spark");
    // Had the double despawn listed c as free twice, the second spawn would have returned c again
    // and the count would have stayed at 3. With a, b and c all out, a fourth had to be made.
    EXPECT_EQ(pool->instanceCount("Spark"), 4u);
}

TEST_F(SpawnPoolTest, DelayedDespawnCountsGameTime) {
    Transform* t = pool->spawn("Spark", {}, Quat(1, 0, 0, 0));
    pool->despawn(*t, 0.5);
    // Frames here last 1/60 s, so the despawn is due after 30 of them: 27 leave it pending, and
    // the 4 after the pause bring the total to 31.
    test::runFrames(*world, 27);  // 0.45 s
    EXPECT_TRUE(t->gameObject().activeSelf());
    world->setTimeScale(0.0);
    // Two seconds of real time pass while game time stands still.
    test::runFrames(*world, 120);
    EXPECT_TRUE(t->gameObject().activeSelf()) << "a paused game keeps its effects";
    world->setTimeScale(1.0);
    test::runFrames(*world, 4);
    EXPECT_FALSE(t->gameObject().activeSelf());
    EXPECT_FALSE(pool->isSpawned(*t));
}

TEST_F(SpawnPoolTest, ADelayedDespawnDoesNotReachTheNextUseOfItsInstance) {
    Transform* t = pool->spawn("Spark", {}, Quat(1, 0, 0, 0));
    pool->despawn(*t, 1.0);
    pool->despawn(*t);  // returned early
    Transform* reused = pool->spawn("Spark", {}, Quat(1, 0, 0, 0));
    ASSERT_EQ(reused, t);
    // These 90 frames are 1.5 s, well past the 1.0 s asked for during the first use. A pending
    // despawn belongs to the use it was asked in, not to the instance.
    test::runFrames(*world, 90);
    EXPECT_TRUE(t->gameObject().activeSelf());
    EXPECT_TRUE(pool->isSpawned(*t));

    // Two pending despawns of one use: the earlier returns it, the later finds nothing to do.
    pool->despawn(*t, 0.2);
    pool->despawn(*t, 0.6);
    // After 0.25 s only the 0.2 s despawn has run. The 30 frames below bring the total to 0.75 s,
    // past the one at 0.6 s, which must leave the new use alone.
    test::runFrames(*world, 15);
    EXPECT_FALSE(t->gameObject().activeSelf());
    EXPECT_EQ(pool->spawn("Spark", {}, Quat(1, 0, 0, 0)), t);
    test::runFrames(*world, 30);
    EXPECT_TRUE(t->gameObject().activeSelf());
}

TEST_F(SpawnPoolTest, UnknownNamesAreOneLogLineAndNone) {
    // Made by the world and not by the pool. Its staying active shows that the refused calls did
    // not touch it.
    GameObject* stranger = world->createObject("Stranger");
    struct Case {
        const char* name;
        std::function<bool()> call;  // true when the call returned none or did nothing
        const char* logged;
    };
    const Case cases[] = {
        {"pool", [] { return PoolRegistry::get("Nope") == nullptr; }, "no pool named 'Nope'"},
        {"template", [&] { return pool->spawn("Nope", {}, Quat(1, 0, 0, 0)) == nullptr; },
         "no template named 'Nope'"},
        {"empty_reference", [&] { return pool->spawn(TemplateRef{}, {}, Quat(1, 0, 0, 0)) == nullptr; },
         "empty template reference"},
        {"missing_reference",
         [&] { return pool->spawn(TemplateRef{"fx/Nope"}, {}, Quat(1, 0, 0, 0)) == nullptr; }, "fx/Nope"},
        {"foreign_instance",
         [&] {
             pool->despawn(stranger->transform());
             return stranger->activeSelf();
         },
         "'Stranger' was not spawned by this pool"},
        {"foreign_instance_later",
         [&] {
             // No frame runs in this case, so the refusal has to come at the call and not when the
             // delay ends.
             pool->despawn(stranger->transform(), 1.0);
             return stranger->activeSelf();
         },
         "'Stranger' was not spawned by this pool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the count of exactly one line free of the lines of
        // earlier cases.
        log::Capture log;
        EXPECT_TRUE(c.call());
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains(c.logged)) << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

TEST_F(SpawnPoolTest, ATemplateSpawnedByReferenceJoinsThePool) {
    Transform* a = pool->spawn(TemplateRef{"fx/Smoke"}, {}, Quat(1, 0, 0, 0));
    ASSERT_TRUE(a);
    EXPECT_EQ(pool->instanceCount("Puff"), 1u) << "the configured template of that path";
    Transform* b = pool->spawn(TemplateRef{"fx/Spark"}, {}, Quat(1, 0, 0, 0));
    EXPECT_EQ(b->gameObject().getComponent<Spark>()->awakes, 1);
    // Written after the scene was loaded, so the pool cannot know it beforehand. Spawning by
    // reference adds it, and from then on it can also be asked for by name.
    dir.write("fx/Ember.json", R"({"name": "Ember"})");
    Transform* c = pool->spawn(TemplateRef{"fx/Ember"}, {}, Quat(1, 0, 0, 0));
    ASSERT_TRUE(c);
    pool->despawn(*c);
    EXPECT_EQ(pool->spawn("Ember", {}, Quat(1, 0, 0, 0)), c);
}

TEST_F(SpawnPoolTest, TheRegistryFollowsThePoolsLives) {
    auto* unnamed = world->createObject("Other")->addComponent<SpawnPool>();  // wakes at once
    EXPECT_EQ(PoolRegistry::find("Other"), unnamed) << "a pool without a name takes its object's";

    // Created inactive so that the name is set before the component wakes; the object above woke
    // while its pool was still unnamed.
    GameObject* later = world->createObject("Later", nullptr, false);
    auto* newer = later->addComponent<SpawnPool>();
    newer->poolName = "Pools";
    later->setActive(true);
    EXPECT_EQ(PoolRegistry::find("Pools"), newer) << "the latest pool of a name wins";
    // The older pool leaves while the newer one holds the name, so removal has to check which pool
    // is registered and not just the name.
    world->destroy(&pool->gameObject());
    world->frame(0.016);
    EXPECT_EQ(PoolRegistry::find("Pools"), newer) << "removing an older pool keeps the newer one";
    world->destroy(later);
    world->frame(0.016);
    EXPECT_EQ(PoolRegistry::find("Pools"), nullptr);
}

TEST(SpawnPoolData, BadPoolDataIsALoadErrorNamingTheField) {
    registerPoolComponents(TypeRegistry::global());
    test::TempDir dir;
    dir.write("fx/Spark.json", R"({"name": "Spark"})");
    // Each message holds the path of the field. The missing template sits second behind a good
    // entry, so the index 1 shows that the right entry is named.
    const struct {
        const char* name;
        const char* templates;
        const char* message;
    } cases[] = {
        {"unknown_member", R"([{"template": "fx/Spark", "count": 3}])", "templates[0].count"},
        {"negative_preload", R"([{"template": "fx/Spark", "preload": -1}])", "templates[0].preload"},
        {"no_template", R"([{"name": "Spark"}])", "needs a template path"},
        {"missing_template", R"([{"template": "fx/Spark"}, {"template": "fx/Nope"}])",
         "templates[1].template"},
        {"not_an_object", R"(["fx/Spark"])", "templates[0]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(
            "scenes/Bad.json",
            std::string(R"({"objects": [{"name": "P", "components": [{"type": "SpawnPool", "templates": )") +
                c.templates + "}]}]}");
        // The world is built before the capture starts, so the checks see what loading logs. Each
        // case has its own world, as the same scene file is rewritten every time.
        World world(WorldOptions{dir.path()});
        log::Capture log;
        EXPECT_FALSE(world.loadSceneNow("Bad"));
        EXPECT_TRUE(log.contains(c.message)) << (log.lines().empty() ? "" : log.lines().back());
        EXPECT_TRUE(log.contains("scenes/Bad"));
    }
}

}  // namespace
}  // namespace engine
