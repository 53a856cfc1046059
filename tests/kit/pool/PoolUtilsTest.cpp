/*
 * Drives the static PoolUtils functions against a real world with two spawn pools, stepping frames
 * to see when instances become inactive or are destroyed. Spawned objects come from "Pools" or
 * "Pool_Sound" and go back through a despawn call, at once or after a delay, or through the
 * temporary list that ClearTemp empties. That list is static and so shared by the tests, which is
 * why the fixture clears it on both sides of each one.
 */
#include "kit/pool/PoolUtils.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/pool/SpawnPool.h"
#include "tests/support/TestSupport.h"

using Brasko::PoolUtils;
using engine::GameObject;
using engine::Quat;
using engine::TemplateRef;
using engine::Transform;
using engine::Vec3;

namespace {

// An empty component that serves as a marker: the typed spawn forms can be asked for it, and
// Effect_Smoke lacks it on purpose.
class Glow : public engine::Component {
public:
    NR_COMPONENT(Glow);
    static void Register(engine::TypeRegistry& r) { r.add<Glow>(); }
};

// The identity rotation, with the scalar part first.
const Quat kNoRotation(1, 0, 0, 0);

// A scene with the two pools the game uses: "Pools" with the claim effect, "Pool_Sound" with
// the sound player.
class PoolUtilsTest : public ::testing::Test {
protected:
    // The order matters: component types are registered and the template files written before the
    // scene that refers to them is loaded, because loading fills the pools. Effect_Claim starts
    // with two instances and the sound player with one, counts the reuse checks below rely on.
    void SetUp() override {
        Glow::Register(engine::TypeRegistry::global());
        engine::registerPoolComponents(engine::TypeRegistry::global());
        dir.write("fx/Effect_Claim.json", R"({"name": "Effect_Claim", "components": [{"type": "Glow"}]})");
        dir.write("fx/Effect_Smoke.json", R"({"name": "Effect_Smoke"})");
        dir.write("sound/sound_pool.json", R"({"name": "sound_pool", "components": [{"type": "Glow"}]})");
        dir.write("scenes/Game.json", R"({"objects": [
            {"name": "Pools", "components": [{"type": "SpawnPool", "templates": [
                {"template": "fx/Effect_Claim", "preload": 2}, {"template": "fx/Effect_Smoke"}]}]},
            {"name": "Pool_Sound", "components": [{"type": "SpawnPool", "templates": [
                {"template": "sound/sound_pool", "preload": 1}]}]}]})");
        world = std::make_unique<engine::World>(engine::WorldOptions{dir.path()});
        ASSERT_TRUE(world->loadSceneNow("Game"));
        PoolUtils::PoolSpawnTempList.clear();
    }
    void TearDown() override { PoolUtils::PoolSpawnTempList.clear(); }

    // Adding 0.5 rounds to the nearest whole frame at 60 per second, so 0.4 s is 24 frames.
    void seconds(double s) { test::runFrames(*world, int(s * 60 + 0.5)); }

    test::TempDir dir;
    std::unique_ptr<engine::World> world;
};

TEST_F(PoolUtilsTest, AnEffectShowsForItsDelayAndASecondDespawnDoesNothing) {
    Transform* t = PoolUtils::Spawn("Effect_Claim", {1, 2, 3}, kNoRotation);
    ASSERT_NE(t, nullptr);
    // The delay is bracketed: still active after 1.9 s, inactive after 2.1 s.
    PoolUtils::Despawn(t, 2.0f);
    seconds(1.9);
    EXPECT_TRUE(t->gameObject().activeSelf());
    EXPECT_NEAR(glm::distance(t->position(), Vec3(1, 2, 3)), 0.0f, 1e-5f);
    seconds(0.2);
    EXPECT_FALSE(t->gameObject().activeSelf());
    engine::log::Capture log;
    PoolUtils::Despawn(t);
    PoolUtils::Despawn(t, 1.0f);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(t->gameObject().activeSelf());
}

TEST_F(PoolUtilsTest, AFurtherDespawnWhileOneIsPendingIsPassedOn) {
    Transform* t = PoolUtils::Spawn("Effect_Claim", {}, kNoRotation);
    PoolUtils::Despawn(t, 2.0f);
    // The immediate call takes effect although the 2 second one has not run out, so a pending
    // despawn does not block a further one.
    PoolUtils::Despawn(t);
    EXPECT_FALSE(t->gameObject().activeSelf());
}

TEST_F(PoolUtilsTest, SpawnWithATimeDespawnsOnlyForAPositiveTime) {
    // The checks fall at 0.4 s, 0.6 s and 3.6 s: the first two enclose the 0.5 s case, and the
    // last shows that zero and negative times mean no despawn rather than a late one.
    const struct {
        float time;
        bool goneAt06;
    } cases[] = {{0.0f, false}, {-1.0f, false}, {0.5f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // Effect_Smoke has no preloaded instances, and the one from the previous case is inactive
        // but never returned, so each spawn must add exactly one child.
        const size_t before = world->find("Pools")->children().size();
        PoolUtils::Spawn("Effect_Smoke", {}, kNoRotation, c.time);
        GameObject* spawned = nullptr;
        for (GameObject* child : world->find("Pools")->children())
            if (child->activeSelf() && child->name() == "Effect_Smoke") spawned = child;
        ASSERT_NE(spawned, nullptr);
        EXPECT_EQ(world->find("Pools")->children().size(), before + 1);
        seconds(0.4);
        EXPECT_TRUE(spawned->activeSelf());
        seconds(0.2);
        EXPECT_EQ(!spawned->activeSelf(), c.goneAt06);
        seconds(3.0);
        EXPECT_EQ(!spawned->activeSelf(), c.goneAt06);
        spawned->setActive(false);  // out of the way of the next case, without returning it
    }
}

TEST_F(PoolUtilsTest, SpawnInstantiateMakesAPlainCopyThatMayBeTimed) {
    GameObject* stays = PoolUtils::SpawnInstantiate(TemplateRef{"fx/Effect_Smoke"}, {0, 1, 0}, kNoRotation);
    GameObject* timed =
        PoolUtils::SpawnInstantiate(TemplateRef{"fx/Effect_Smoke"}, {0, 2, 0}, kNoRotation, 3.0f);
    ASSERT_TRUE(stays && timed);
    EXPECT_EQ(stays->parent(), nullptr);
    EXPECT_NEAR(timed->transform().position().y, 2.0f, 1e-5f);
    // Checked through Ref because the timed copy is destroyed, not just deactivated; the raw
    // pointer would dangle after 3 s.
    engine::Ref<GameObject> a(stays), b(timed);
    seconds(2.9);
    EXPECT_TRUE(a && b);
    seconds(0.2);
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    seconds(5.0);
    EXPECT_TRUE(a);
    EXPECT_EQ(PoolUtils::SpawnInstantiate(TemplateRef{"fx/Nope"}, {}, kNoRotation), nullptr);
}

TEST_F(PoolUtilsTest, ClearTempReturnsTheActiveListedInstancesAndEmptiesTheList) {
    engine::log::Capture log;
    PoolUtils::ClearTemp();
    EXPECT_TRUE(log.lines().empty());

    Transform* a = PoolUtils::Spawn("Effect_Claim", {}, kNoRotation);
    Transform* b = PoolUtils::Spawn("Effect_Claim", {}, kNoRotation);
    Transform* c = PoolUtils::Spawn("Effect_Smoke", {}, kNoRotation);
    // b is already back in its pool when it is listed, so ClearTemp has to skip it; the empty log
    // below shows that it does so quietly.
    PoolUtils::Despawn(b);
    for (Transform* t : {a, b, c}) PoolUtils::AddTemp(t);
    // A listed instance may die with its scene before the list is cleared.
    GameObject* doomed = world->createObject("Doomed");
    PoolUtils::AddTemp(&doomed->transform());
    world->destroy(doomed);
    // Lets the destruction finish, so the list holds an entry whose object is gone.
    world->frame(0.016);

    PoolUtils::ClearTemp();
    EXPECT_TRUE(PoolUtils::PoolSpawnTempList.empty());
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_FALSE(c->gameObject().activeSelf());
    // The streamed message is evaluated only when the check fails, so an empty log is not indexed.
    EXPECT_TRUE(log.lines().empty()) << log.lines()[0];
    // Both preloaded instances must come out again, each once. Comparing sets leaves the order in
    // which the pool hands them out open.
    const std::set<Transform*> again{PoolUtils::Spawn("Effect_Claim", {}, kNoRotation),
                                     PoolUtils::Spawn("Effect_Claim", {}, kNoRotation)};
    EXPECT_EQ(again, (std::set<Transform*>{a, b}));
}

TEST_F(PoolUtilsTest, NamedPoolsAndTheGenericForms) {
    Glow* player = PoolUtils::SpawnSound<Glow>("sound_pool", {}, kNoRotation);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->gameObject().parent()->name(), "Pool_Sound");
    PoolUtils::DespawnSound(&player->transform());
    // The pool's single instance was just returned, so the same player has to come back, this time
    // by pool name and template reference.
    EXPECT_EQ(PoolUtils::SpawnByKey<Glow>("Pool_Sound", TemplateRef{"sound/sound_pool"}, {}, kNoRotation),
              player);
    PoolUtils::DespawnByKey("Pool_Sound", &player->transform(), 0.5f);
    seconds(0.6);
    EXPECT_FALSE(player->gameObject().activeSelf());

    EXPECT_NE(PoolUtils::Spawn<Glow>(TemplateRef{"fx/Effect_Claim"}, {}, kNoRotation), nullptr);
    EXPECT_EQ(PoolUtils::Spawn<Glow>("Effect_Smoke", {}, kNoRotation), nullptr)
        << "spawned, but without a Glow";

    engine::log::Capture log;
    // One call names an unknown pool, the other a template that Pool_Sound does not hold; each
    // gives null and adds one log line.
    EXPECT_EQ(PoolUtils::SpawnByKey("Nope", "sound_pool", {}, kNoRotation), nullptr);
    EXPECT_EQ(PoolUtils::SpawnSound("Effect_Claim", {}, kNoRotation), nullptr);
    EXPECT_EQ(log.lines().size(), 2u);
    PoolUtils::Despawn(nullptr);
    PoolUtils::AddTemp(nullptr);
    PoolUtils::ClearTemp();
}

}  // namespace
