// The first-person character as the game drives it: input, view, speed, teleport, triggers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterMovement.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A floor, a wall to the north and a player with its camera, ready to walk. The constructor runs
// one frame, so tests start with the components already having lived through an update.
struct Arena {
    World world;
    GameObject* player;
    GameObject* camera;
    FirstPersonCharacter* fps;
    CharacterMovement* move;
    Arena() {
        world.addSubsystem(std::make_unique<PhysicsSystem>());
        box("Floor", {0, -0.5f, 0}, {40, 1, 40});
        box("Wall", {0, 2, -6}, {40, 4, 0.2f});  // its face at z = -5.9
        player = world.createObject("Player");
        player->setTag("Player");
        auto* capsule = player->addComponent<CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        // Half the height, so the bottom of the capsule sits at the object's origin and feet() can
        // return the plain position.
        capsule->center = {0, 0.9f, 0};
        move = player->addComponent<CharacterMovement>();
        camera = world.createObject("Camera", player);
        camera->transform().setLocalPosition({0, 1.6f, 0});
        fps = player->addComponent<FirstPersonCharacter>();
        fps->camera = Ref<GameObject>(camera);
        world.frame(kFrame);
    }
    GameObject* box(const char* name, const Vec3& at, const Vec3& size) {
        GameObject* o = world.createObject(name);
        o->transform().setPosition(at);
        o->addComponent<BoxCollider>()->size = size;
        return o;
    }
    // Sends the input again before each frame; y = 1 is forward, which is -Z at yaw 0. The last
    // input stays in force afterwards, so a test that wants the player to halt has to walk with
    // {0, 0} or set an empty input.
    void walk(const Vec2& axes, double seconds) {
        for (int i = 0; i < int(std::lround(seconds / kFrame)); ++i) {
            CharacterInput in;
            in.move = axes;
            fps->setInput(in);
            world.frame(kFrame);
        }
    }
    Vec3 feet() const { return player->transform().position(); }
};

TEST(FirstPersonCharacter, WalksAtItsMaximumSpeedAndStopsAtAWall) {
    Arena a;
    a.fps->setMaxWalkSpeed(4.0f);
    float fastest = 0.0f;
    // Walks one frame at a time so that the speed can be read after each, not just at the end.
    for (int i = 0; i < 30; ++i) {
        a.walk({0, 1}, kFrame);
        const Vec3 v = a.fps->velocity();
        fastest = std::max(fastest, std::sqrt(v.x * v.x + v.z * v.z));
    }
    EXPECT_NEAR(fastest, 4.0f, 0.01f);
    // 30 frames are 0.5 s, which at 4 units per second is 2 units towards -Z.
    EXPECT_NEAR(a.feet().z, -2.0f, 0.1f);
    // Pushing on at a speed that crosses the wall many times over in one step.
    a.fps->setMaxWalkSpeed(5000.0f);
    a.walk({0, 1}, 1.0);
    // The wall's face at -5.9 plus the capsule's radius of 0.4 gives -5.5.
    EXPECT_NEAR(a.feet().z, -5.9f + 0.4f, 0.03f);
    EXPECT_NEAR(a.feet().y, 0.0f, 0.03f);
    // A diagonal input is no faster than a straight one.
    a.fps->setMaxWalkSpeed(3.0f);
    // Back to the middle, since at the wall the forward half of a diagonal walk would be blocked.
    // An input of {1, 1} is 1.41 long and would give 4.24 if its length were not limited.
    a.fps->teleport({0, 0, 0});
    a.walk({1, 1}, 0.5);
    const Vec3 v = a.fps->velocity();
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.z * v.z), 3.0f, 0.01f);
}

TEST(FirstPersonCharacter, LookInputTurnsByTheSensitivities) {
    Arena a;
    a.fps->yawSensitivity = 2.0f;
    a.fps->pitchSensitivity = 3.0f;
    CharacterInput in;
    in.look = {10, 5};  // right and up
    a.fps->setInput(in);
    a.world.frame(kFrame);
    // Looking right lowers the yaw: 10 * 2 gives -20. Looking up raises the pitch: 5 * 3 gives 15,
    // and the camera's own rotation shows it.
    EXPECT_NEAR(a.fps->yaw(), -20.0f, 1e-3f);
    EXPECT_NEAR(a.fps->pitch(), 15.0f, 1e-3f);
    EXPECT_NEAR(a.camera->transform().localEulerAngles().x, 15.0f, 1e-2f);
    // The look delta is used once; pitch stops at its limit.
    a.world.frame(kFrame);
    EXPECT_NEAR(a.fps->yaw(), -20.0f, 1e-3f);
    in.look = {0, 1000};
    a.fps->setInput(in);
    a.world.frame(kFrame);
    // The input asks for 3000 degrees, so the pitch ends exactly at its limit.
    EXPECT_NEAR(a.fps->pitch(), a.fps->maxPitch, 1e-3f);
    // Walking forward follows the yaw: at 90 degrees forward is -X.
    a.fps->setYaw(90.0f);
    a.walk({0, 1}, 0.5);
    EXPECT_LT(a.feet().x, -2.0f);
    EXPECT_NEAR(a.feet().z, 0.0f, 0.01f);
}

TEST(FirstPersonCharacter, TeleportTakesEffectAtOnceHoweverItIsDone) {
    Arena a;
    a.walk({0, 1}, 0.5);
    ASSERT_GT(glm::length(a.fps->velocity()), 1.0f);
    a.fps->setInput({});  // the walking input stays until it is replaced
    ASSERT_TRUE(a.fps->teleport({10, 0, 10}));
    // Compared exactly and before any frame runs, so teleport itself must have moved the object.
    EXPECT_EQ(a.feet(), Vec3(10, 0, 10));
    EXPECT_EQ(a.fps->velocity(), Vec3(0.0f));
    a.world.frame(kFrame);
    // A frame later the player has not drifted, so no speed was carried over from the walk.
    EXPECT_NEAR(a.feet().x, 10.0f, 1e-3f);
    EXPECT_NEAR(a.feet().z, 10.0f, 1e-3f);
    // Putting the object somewhere through its transform moves the character there too.
    a.player->transform().setPosition({-10, 0, 5});
    // Runs a few frames without input, so that a character still holding its old place would show
    // it by pulling the object back.
    a.walk({0, 0}, 0.2);
    EXPECT_NEAR(a.feet().x, -10.0f, 1e-3f);
    EXPECT_NEAR(a.feet().z, 5.0f, 1e-3f);
    EXPECT_FALSE(a.fps->teleport({std::nanf(""), 0, 0}));
    EXPECT_NEAR(a.feet().x, -10.0f, 1e-3f);
}

TEST(FirstPersonCharacter, StandsStillWhileTimeIsStopped) {
    Arena a;
    a.world.setTimeScale(0.0);
    const Vec3 before = a.feet();
    CharacterInput in;
    in.move = {0, 1};
    in.look = {30, 0};
    a.fps->setInput(in);
    a.walk({0, 1}, 1.0);
    EXPECT_EQ(a.feet(), before);
    EXPECT_EQ(a.fps->yaw(), 0.0f);
    a.world.setTimeScale(1.0);
    // The same input moves the player again once time runs, so the standstill came from the time
    // scale alone.
    a.walk({0, 1}, 0.5);
    EXPECT_LT(a.feet().z, before.z - 1.0f);
}

// Notes the tags of what enters and leaves its trigger.
struct Counter : Component {
    NR_COMPONENT(Counter);
    std::vector<std::string> seen;
    void onTriggerEnter(Collider& c) override { seen.push_back("enter " + c.gameObject().tag()); }
    void onTriggerExit(Collider& c) override { seen.push_back("exit " + c.gameObject().tag()); }
};

TEST(FirstPersonCharacter, ItsCapsuleSetsOffTriggersItWalksThrough) {
    Arena a;
    GameObject* area = a.world.createObject("Area");
    area->transform().setPosition({0, 1, -2});
    auto* b = area->addComponent<BoxCollider>();
    b->isTrigger = true;
    b->size = {4, 2, 1};
    auto* counter = area->addComponent<Counter>();
    a.fps->setMaxWalkSpeed(4.0f);
    // The trigger covers z from -2.5 to -1.5, and the capsule is clear of it past -2.9. One second
    // at 4 units per second ends near -4, beyond the trigger and short of the wall.
    a.walk({0, 1}, 1.0);
    a.walk({0, 0}, 0.2);
    EXPECT_EQ(counter->seen, (std::vector<std::string>{"enter Player", "exit Player"}));
}

}  // namespace
}  // namespace engine
