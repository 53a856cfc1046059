// Grenades of the game's template on real Bullet: the throw, the fuse and its label, the blast
// and what it reaches, paused time, and the label's place on the screen.
#include "game/weapon/Grenade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "game/weapon/GrenadeTimeUi.h"
#include "game/weapon/UI_ButtonGrenade.h"
#include "game/weapon/WorldLabel.h"
#include "tests/game/support/PlayerWorld.h"

namespace {

using engine::Key;
using engine::Vec2;
using engine::Vec3;
using playerworld::PlayerWorld;

constexpr Vec3 kStart{-10, 0, 10};

// The set-up shared by the tests that need a player: map 50 is chosen before the arena and the
// player are loaded, then the player is turned to a known heading so that positions such as 4 m
// ahead can be written as plain coordinates.
struct Yard {
    PlayerWorld g;
    P_Controller* c = nullptr;
    Yard() {
        PlayerWorld::playOn(50);
        g.loadArena();
        c = g.loadPlayer(kStart);
        g.frames(2);
        g.face(0.0f);
    }
    std::vector<Grenade*> grenades() { return g.world().findObjectsOfType<Grenade>(); }
    /// A grenade of the game's template lying at `at`, armed without a throw; `fuse` seconds
    /// instead of the template's when above 0.
    Grenade* drop(const Vec3& at, int fuse = 0) {
        engine::GameObject* o =
            g.spawn({{"template", "templates/weapon/Grenade"}, {"position", {at.x, at.y, at.z}}}, "grenade");
        Grenade* gr = o ? o->getComponent<Grenade>() : nullptr;
        // The fuse is replaced before Config, so the new length is already in place when the
        // grenade is armed.
        if (gr && fuse > 0) gr->TimeExplosion = fuse;
        if (gr) gr->Config(Vec3(0.0f));
        return gr;
    }
    // A missing or inactive label gives a marker of its own, which a failure message tells apart
    // from an empty text.
    std::string label(Grenade& gr) {
        engine::GameObject* text = gr.gameObject().findChild("TimeUi/Label/Text");
        if (!text || !text->activeInHierarchy()) return "<hidden>";
        return text->getComponent<engine::ui::Text>()->text;
    }
};

TEST(Grenade, TheFuseCountsDownOnItsLabelThenTheGrenadeExplodesAndGoes) {
    Yard y;
    ASSERT_TRUE(y.c);
    Grenade* gr = y.drop({-10, 0.2f, 4});
    ASSERT_TRUE(gr);
    ASSERT_EQ(gr->TimeExplosion, 3);
    // The label rounds the time left up to whole seconds: with a 3 s fuse, 2.5 s left reads 3, 1.5
    // s reads 2 and 0.5 s reads 1. Sampling in the middle of each second keeps the checks away
    // from the moment the text changes.
    const struct {
        double at;
        const char* label;
    } marks[] = {{0.5, "3"}, {1.5, "2"}, {2.5, "1"}};
    double now = 0.0;
    for (const auto& m : marks) {
        y.g.seconds(m.at - now);
        now = m.at;
        EXPECT_EQ(y.label(*gr), m.label) << m.at;
    }
    // 2.5 s and 0.6 s make 3.1 s, just past the fuse.
    y.g.seconds(0.6);
    EXPECT_TRUE(y.grenades().empty()) << "exploded at 3 s, with its label";
    EXPECT_NE(y.g.world().find("Effect_GrenadeExplosion"), nullptr);
    EXPECT_EQ(y.g.playing("sfx_explosion"), 1);
    // Now 5.1 s after arming, past the end of an effect that began at 3 s and stays for 2 s.
    y.g.seconds(2.0);
    EXPECT_EQ(y.g.world().find("Effect_GrenadeExplosion"), nullptr) << "the explosion stays 2 s";
}

TEST(Grenade, TheBlastReachesMonstersWithinItsRadiusOnlyAndNeverThePlayer) {
    Yard y;
    ASSERT_TRUE(y.c);
    const Vec3 at{-10, 0.1f, 2};
    // The monster's collision capsule has a radius of 0.6: it is reached while its axis is
    // within the blast radius (5) plus that.
    struct Case {
        const char* name;
        float distance;
        int hurt;  // damage taken
        bool secondVolume = false;
        bool deadBefore = false;
        Enemy* e = nullptr;
    };
    // The limit is 5 + 0.6 = 5.6 m, so 5.4 m is reached and 5.8 m is not. Damage does not fall off
    // with distance, 150 at 2 m as at 5.4 m, but it is dealt for each volume found, hence 300 for
    // the monster with two.
    std::vector<Case> cases = {{"well inside", 2.0f, 150},
                               {"just inside", 5.4f, 150},
                               {"just outside", 5.8f, 0},
                               {"with two volumes", 3.0f, 300, true},
                               {"already dead", 3.5f, 0, false, true}};
    float angle = 0.0f;
    for (Case& k : cases) {
        // The direction has length 1, so each monster stands exactly its distance away on the
        // ground plane. Turning 1.1 radians from one to the next spreads them around the grenade.
        const Vec3 p = at + Vec3(std::sin(angle), 0.0f, std::cos(angle)) * k.distance;
        angle += 1.1f;
        k.e = y.g.addMonster({p.x, 0, p.z}, 1000);
        if (k.secondVolume) {
            auto* s = k.e->gameObject().addComponent<engine::SphereCollider>();
            // As a trigger the extra sphere can be found by the blast's query without pushing
            // other bodies about.
            s->isTrigger = true;
            s->radius = 0.4f;
            s->center = {0, 1.0f, 0};
        }
    }
    // One metre away is deep inside the blast radius, so the player is spared by a rule and not by
    // distance.
    y.g.character()->teleport(at + Vec3(1.0f, -0.1f, 0.0f));  // the player stands by the grenade
    y.g.frames(2);
    for (Case& k : cases) {
        // Stopped monsters keep the distances the table gives them; one that walked could cross
        // the 5.6 m limit before the blast.
        k.e->Stop(true);
        if (k.deadBefore) k.e->TakeDamage(1000);
    }
    y.g.frames(2);
    // A short fuse: the dead monster is removed 2 s after its death.
    Grenade* gr = y.drop(at, 1);
    ASSERT_TRUE(gr);
    y.g.seconds(1.1);
    ASSERT_TRUE(y.grenades().empty());
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The dead monster had already lost its 1000 points, and the difference must stay at 1000;
        // a blast that still counted it would make it 1150.
        EXPECT_EQ(1000 - k.e->Hp, k.deadBefore ? 1000 : k.hurt);
    }
    EXPECT_FALSE(y.c->IsDeath) << "the blast never harms the player";
}

TEST(Grenade, TheButtonThrowsFromTheAimingPointAsOftenAsItIsPressed) {
    Yard y;
    ASSERT_TRUE(y.c);
    engine::GameObject* aim = y.c->TargetPoint.get();
    ASSERT_TRUE(aim);
    // Read before the key is pressed, as the flight below is measured from the point and heading
    // of the throw.
    const Vec3 from = aim->transform().position(), forward = aim->transform().forward();
    y.g.tapKey(Key::G);
    ASSERT_EQ(y.grenades().size(), 1u);
    y.g.seconds(0.3);
    Grenade* first = y.grenades()[0];
    const Vec3 flown = first->transform().position() - from;
    EXPECT_GT(glm::dot(flown, forward), 2.0f) << "it flies ahead";
    EXPECT_EQ(y.g.playing("sfx_grenade_drop"), 0) << "the throw sound plays on the grenade's own source";
    EXPECT_TRUE(first->GrenadeDropAudio->isPlayingOneShot());
    y.g.tapKey(Key::G);
    // A key press and a button call with no wait between them must give two grenades, which with
    // the first makes three.
    UI_ButtonGrenade::Instance().OnClick();
    y.g.frames(1);
    EXPECT_EQ(y.grenades().size(), 3u) << "no cooldown, no count";
    // The first grenade is now a little over 0.3 + 2.75 = 3.05 s old and has passed its 3 s fuse;
    // the other two are about 2.75 s old.
    y.g.seconds(2.75);  // the first one's fuse is over, the others' are not
    EXPECT_EQ(y.grenades().size(), 2u) << "each on its own fuse";
}

TEST(Grenade, PausedTimeHoldsTheFuseAndTheLabel) {
    Yard y;
    ASSERT_TRUE(y.c);
    Grenade* gr = y.drop({-10, 0.2f, 4});
    ASSERT_TRUE(gr);
    y.g.seconds(1.5);
    // The pause comes with 1.5 s of the fuse used. Ten seconds of frames must use none of the
    // rest, so the label still reads 2, and 1.6 s of running time afterwards brings the total to
    // 3.1 s.
    y.g.world().setTimeScale(0.0);
    y.g.seconds(10.0);
    EXPECT_EQ(y.grenades().size(), 1u);
    EXPECT_EQ(y.label(*gr), "2");
    y.g.world().setTimeScale(1.0);
    y.g.seconds(1.6);
    EXPECT_TRUE(y.grenades().empty());
}

TEST(Grenade, TheLabelTurnsWithTheCameraAndSitsOnTheGrenadesScreenPoint) {
    Yard y;
    ASSERT_TRUE(y.c);
    // Straight ahead of the eye, level with it: the middle of the screen.
    const Vec3 eye = y.c->CameraPlayer->transform().position();
    // The label's point is 0.35 m above the grenade, so the grenade is placed that much below the
    // eye to bring the label to the exact centre.
    Grenade* gr = y.drop(eye + Vec3(0, -0.35f, -4));
    ASSERT_TRUE(gr);
    // With gravity on, the grenade would fall from eye height during the frames below and take the
    // label off the centre.
    gr->gameObject().getComponent<engine::Rigidbody>()->useGravity = false;
    gr->gameObject().getComponent<engine::Rigidbody>()->refresh();
    y.g.face(0.0f, 0.0f);
    y.g.frames(2);
    engine::GameObject* timeUi = gr->gameObject().findChild("TimeUi");
    const Vec3 camForward = y.c->CameraPlayer->transform().forward();
    // A dot product above 0.999 allows less than 3 degrees between the two headings.
    EXPECT_GT(glm::dot(timeUi->transform().forward(), camForward), 0.999f);
    engine::GameObject* element = timeUi->findChild("Label");
    EXPECT_NEAR(element->transform().localPosition().x, 960.0f, 3.0f);
    EXPECT_NEAR(element->transform().localPosition().y, 540.0f, 3.0f);
    y.g.face(180.0f);
    y.g.frames(2);
    EXPECT_FALSE(element->activeSelf()) << "behind the camera: not drawn";
    EXPECT_GT(glm::dot(timeUi->transform().forward(), y.c->CameraPlayer->transform().forward()), 0.999f);
}

// Tests the projection alone, with no player or grenade. The camera stands away from the origin,
// so a result that ignored its position would miss the expected pixels.
TEST(WorldLabel, ProjectionOfPointsAroundTheCamera) {
    engine::World world;
    engine::GameObject* cam = world.createObject("Camera");
    cam->transform().setPosition({1, 2, 3});
    const Vec2 screen{1920, 1080};
    const struct {
        Vec3 offset;  // from the camera, which looks along -Z
        bool seen;
        // At 5 m, half of the 60 degree vertical view spans 5 * tan(30), about 2.89 m, and covers
        // 540 pixels. The same offset to the right therefore lands at 960 + 540 = 1500, and upward
        // at y = 0, because screen y grows downward.
        Vec2 at;
    } cases[] = {{{0, 0, -5}, true, {960, 540}},
                 {{0, 0, 5}, false, {}},
                 {{5 * std::tan(glm::radians(30.0f)), 0, -5}, true, {960 + 540, 540}},  // fov 60, aspect 16:9
                 {{0, 5 * std::tan(glm::radians(30.0f)), -5}, true, {960, 0}}};
    for (const auto& k : cases) {
        Vec2 p{0.0f};
        float depth = 0.0f;
        const bool seen = WorldLabel::Project(*cam, 60.0f, screen, Vec3(1, 2, 3) + k.offset, p, depth);
        EXPECT_EQ(seen, k.seen);
        if (!k.seen) continue;
        EXPECT_NEAR(p.x, k.at.x, 0.5f);
        EXPECT_NEAR(p.y, k.at.y, 0.5f);
        // Depth is measured along the view axis: it stays 5 for the points off to the side, whose
        // straight distance is about 5.77.
        EXPECT_NEAR(depth, 5.0f, 1e-4f);
    }
}

}  // namespace
