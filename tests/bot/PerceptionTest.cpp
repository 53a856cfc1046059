// The bot's senses on a small real world: what the eye sees through the view cone and past
// walls, what the ear hears and how roughly, and that decisions see the world a reaction late.
#include "bot/Perception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include <glm/geometric.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/Atmosphere.h"
#include "tests/support/TestSupport.h"
#include "tests/support/audio/AudioTestClips.h"

namespace bot {
namespace {

using engine::GameObject;
using engine::Vec3;

/// A player at the origin looking down -z, on a world with physics and loopback audio.
class PerceptionTest : public ::testing::Test {
protected:
    // Also called by hand from the hearing test to get an empty world for each case, so it must
    // work more than once on the same fixture.
    void SetUp() override {
        // The old world goes first, before its clip is written again and a new world takes its
        // place.
        world.reset();
        engine::registerAudioComponents(engine::TypeRegistry::global());
        engine::testing::AudioTestClips clips(dir.path() / "sounds");
        clips.sine("growl", 220, 1.0);
        world = std::make_unique<engine::World>(engine::WorldOptions{dir.path()});
        world->addSubsystem(std::make_unique<engine::PhysicsSystem>());
        engine::AudioOptions audio;
        audio.output = engine::AudioOutput::Loopback;
        engine::AudioSystem::install(*world, audio);
        GameObject* player = world->createObject("Player");
        player->setTag("Player");
        player->setLayer(8);
        GameObject* camera = world->createObject("Camera", player);
        // Eye height. The sight lines over and past walls below are worked out from 1.6 m, and the
        // sound sources sit at the same height.
        camera->transform().setLocalPosition({0.0f, 1.6f, 0.0f});
        player->addComponent<engine::FirstPersonCharacter>()->camera = camera;
    }

    // Builds a figure whose feet are at the given point: the capsule is 2.6 m tall and centred at
    // 1.3 m, so it reaches from the ground to 2.6 m.
    GameObject* monster(const std::string& name, const Vec3& at) {
        GameObject* m = world->createObject(name);
        m->setTag("Enemy");
        m->setLayer(10);
        m->transform().setPosition(at);
        auto* body = m->addComponent<engine::CapsuleCollider>();
        body->isTrigger = true;
        body->radius = 0.6f;
        body->height = 2.6f;
        body->center = {0.0f, 1.3f, 0.0f};
        return m;
    }

    // The position is the middle of the box, not its foot: a wall 4 m high that stands on the
    // ground is placed at y = 2.
    GameObject* wall(const Vec3& at, const Vec3& size) {
        GameObject* w = world->createObject("Wall");
        w->transform().setPosition(at);
        w->addComponent<engine::BoxCollider>()->size = size;
        return w;
    }

    engine::AudioSource* growl(GameObject* on) {
        auto* s = on->addComponent<engine::AudioSource>();
        s->clip.name = "growl";
        s->loop = true;
        s->spatialBlend = 1.0f;
        s->play();
        return s;
    }

    // Names are compared as a set, so the order in which monsters are reported does not matter.
    // The pointers lead into the world, which must still hold the objects.
    std::set<std::string> seen(const Snapshot& s) {
        std::set<std::string> names;
        for (const MonsterSight& m : s.monsters) names.insert(static_cast<const GameObject*>(m.who)->name());
        return names;
    }

    // Declared before the world, so it is destroyed after it: the files outlive the world that was
    // given this directory.
    test::TempDir dir;
    std::unique_ptr<engine::World> world;
};

TEST_F(PerceptionTest, SeesMonstersOnlyInsideTheViewConeAndPastNoWall) {
    world->createObject("Air")->addComponent<engine::Atmosphere>()->fogDensity = 0.03f;
    monster("ahead", {2.0f, 0.0f, -12.0f});
    monster("edge of the cone", {-10.0f, 0.0f, -11.0f});  // 42 degrees off the view
    monster("beside", {-12.0f, 0.0f, -6.0f});             // 63 degrees off
    monster("behind", {0.0f, 0.0f, 8.0f});
    // Straight ahead enough to be in the cone, but the line from the eye passes the wall's depth
    // at x = -2.4, inside its span from -4.5 to -1.5, and below its top at 4 m.
    monster("behind a wall", {-3.0f, 0.0f, -20.0f});
    wall({-3.0f, 2.0f, -16.0f}, {3.0f, 4.0f, 0.5f});
    // In the middle of the view, so only distance hides it: at density 0.03 exponential fog lets
    // 15 % of the light through at about 63 m.
    monster("far in the night", {0.0f, 0.0f, -75.0f});
    test::runFrames(*world, 1);

    Perception p(*world, 1);
    ASSERT_TRUE(p.hasBody());
    p.update(0.0);
    EXPECT_EQ(seen(p.recalled(0.0)), (std::set<std::string>{"ahead", "edge of the cone"}));
    const auto& ahead = *std::find_if(p.recalled(0.0).monsters.begin(), p.recalled(0.0).monsters.end(),
                                      [](const MonsterSight& m) { return m.position.x == 2.0f; });
    // About 12.17 m, along the ground. From the eye down to the feet it would be 12.27, outside
    // the tolerance.
    EXPECT_NEAR(ahead.distance, std::sqrt(4.0f + 144.0f), 0.01f);
}

TEST_F(PerceptionTest, AFigureIsClearToShootOnlyWithItsMiddleInView) {
    // A head over a low wall is seen, but a shot would strike the wall.
    monster("in the open", {3.0f, 0.0f, -12.0f});
    monster("over a wall", {-3.0f, 0.0f, -12.0f});
    // The wall is 1.6 m high. At its depth of 10 m the line to the head passes at about 2.43 m and
    // clears it, while the line to the middle of the body passes at 1.35 m and strikes it.
    wall({-3.0f, 0.8f, -10.0f}, {2.0f, 1.6f, 0.3f});
    test::runFrames(*world, 1);
    Perception p(*world, 1);
    p.update(0.0);
    const Snapshot& s = p.recalled(0.0);
    ASSERT_EQ(seen(s), (std::set<std::string>{"in the open", "over a wall"}));
    for (const MonsterSight& m : s.monsters) {
        const bool open = static_cast<const GameObject*>(m.who)->name() == "in the open";
        EXPECT_EQ(m.clear, open) << static_cast<const GameObject*>(m.who)->name();
        // The aim goes to the middle of the figure its volume encloses, not its feet.
        EXPECT_NEAR(m.body.y, 1.3f, 1e-3f);
        // The aim point is in the world's coordinates, so it follows the monster sideways as well.
        EXPECT_NEAR(m.body.x, m.position.x, 1e-3f);
    }
}

TEST_F(PerceptionTest, AFigureIsLostInTheFogOfThePlace) {
    // Dense fog: 15 % of the light gets through at 19 m.
    world->createObject("Air")->addComponent<engine::Atmosphere>()->fogDensity = 0.1f;
    monster("out of the fog", {0.0f, 0.0f, -16.0f});
    monster("in the fog", {1.0f, 0.0f, -23.0f});
    test::runFrames(*world, 1);
    Perception p(*world, 1);
    // Solving exp(-0.1 * d) = 0.15 gives d = 18.97 m, between the monsters at 16 m and about 23 m.
    EXPECT_NEAR(p.sightRange(), 18.97f, 0.05f);
    p.update(0.0);
    EXPECT_EQ(seen(p.recalled(0.0)), (std::set<std::string>{"out of the fog"}));
    // Without fog the light never drops to 15 %, so the fixed range has to be the limit.
    EXPECT_EQ(Perception::sightThroughFog(0.0f), Perception::kSightRange);
}

TEST_F(PerceptionTest, DecisionsSeeTheWorldAReactionTimeLate) {
    // Starts 63 degrees off the view, outside the cone, so the snapshot taken at 0 s holds no
    // monster.
    GameObject* m = monster("stepping out", {-12.0f, 0.0f, -6.0f});
    test::runFrames(*world, 1);
    Perception p(*world, 1);
    p.update(0.0);
    m->transform().setPosition({0.0f, 0.0f, -10.0f});
    test::runFrames(*world, 1);
    const double reaction = 0.25;
    for (double t = 0.05; t < 0.5; t += 0.05) {
        // At 0.25 s the recall reaches back to the empty snapshot of 0 s; at 0.30 s it reaches the
        // one of 0.05 s and the monster appears. The 1e-9 absorbs the rounding of repeatedly
        // adding 0.05.
        p.update(t);
        // In view from 0.05 s on: remembered as seen only once a reaction time has passed.
        EXPECT_EQ(p.recalled(reaction).monsters.size(), t + 1e-9 >= 0.05 + reaction ? 1u : 0u) << t;
    }
}

TEST_F(PerceptionTest, HearsAMonsterAboveTheThresholdAsARoughDirectionOnly) {
    // Inverse distance from 1 m: -30 dB falls at 31.6 m.
    struct Case {
        const char* name;
        Vec3 at;
        bool monsterSound;
        bool heard;
    };
    // By that rule 30.5 m gives -29.7 dB and 33 m gives -30.4 dB, one on each side of the
    // threshold. Every source is behind the player, so nothing may turn up as seen.
    const Case cases[] = {
        {"near, behind", {5.0f, 1.6f, 20.0f}, true, true},
        {"just inside the threshold", {0.0f, 1.6f, 30.5f}, true, true},
        {"beyond the threshold", {0.0f, 1.6f, 33.0f}, true, false},
        {"a sound of the map, not a monster", {5.0f, 1.6f, 5.0f}, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        GameObject* source = world->createObject("source");
        if (c.monsterSound) source->setTag("Enemy");
        source->transform().setPosition(c.at);
        growl(source);
        test::runFrames(*world, 2);
        Perception p(*world, 7);
        float largest = 0.0f;
        std::set<int> signs;
        // A single guess could land near the truth by chance, so 40 are taken and their spread is
        // judged after the loop.
        for (int i = 0; i < 40; ++i) {
            p.update(i * 0.5);
            const Snapshot& s = p.recalled(0.0);
            ASSERT_EQ(s.sounds.size(), c.heard ? 1u : 0u) << c.name;
            EXPECT_TRUE(s.monsters.empty()) << c.name;
            if (!c.heard) continue;
            const Vec3 truth = glm::normalize(Vec3(c.at.x, 0.0f, c.at.z));
            const Vec3 d = s.sounds.front().direction;
            EXPECT_NEAR(d.y, 0.0f, 1e-6f);
            // Rounding can push the dot product of two unit vectors just past 1, where acos gives
            // NaN; the clamp prevents that.
            const float off = glm::degrees(std::acos(std::clamp(glm::dot(d, truth), -1.0f, 1.0f)));
            largest = std::max(largest, off);
            // The sign of the upward part of the cross product tells to which side of the truth
            // the guess fell; both must occur.
            signs.insert(glm::cross(truth, d).y > 0.0f ? 1 : -1);
        }
        if (!c.heard) continue;
        EXPECT_LE(largest, Perception::kHearingError + 0.01f) << c.name;
        EXPECT_GT(largest, 3.0f) << c.name << ": the ear is never that exact";
        EXPECT_EQ(signs.size(), 2u) << c.name << ": the error falls either side";
    }
}

TEST_F(PerceptionTest, RemembersItemsSeenUntilTakenOrSeenGone) {
    // Items differ from monsters in layer and carry no tag. An inactive one stands for an item
    // that is not there to be seen yet.
    auto item = [&](const std::string& name, const Vec3& at, bool active) {
        GameObject* o = world->createObject(name);
        o->setLayer(9);
        o->transform().setPosition(at);
        o->addComponent<engine::BoxCollider>()->isTrigger = true;
        o->setActive(active);
        return o;
    };
    GameObject* ahead = item("ahead", {0.0f, 1.0f, -15.0f}, true);
    item("hidden still", {3.0f, 1.0f, -15.0f}, false);
    item("behind", {0.0f, 1.0f, 15.0f}, true);
    test::runFrames(*world, 1);
    Perception p(*world, 1);
    p.update(0.0);
    // Only the active item in front counts: the one behind is outside the view and the inactive
    // one must not be given away.
    ASSERT_EQ(p.items().size(), 1u);
    EXPECT_EQ(p.items().front(), Vec3(0.0f, 1.0f, -15.0f));
    // Taken by someone else: once its place is in view again, it is forgotten.
    ahead->setActive(false);
    test::runFrames(*world, 1);
    // The player has not turned, so the remembered place is still in view and the item's absence
    // can be noticed.
    p.update(0.1);
    EXPECT_TRUE(p.items().empty());
}

}  // namespace
}  // namespace bot
