// Trigger and contact hooks as the components of both objects see them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {
namespace {

// One static list is shared by all recorders of both tests and outlives every scene, so a script
// must start from a cleared journal or it sees the entries of the one before.
std::vector<std::string>& journal() {
    static std::vector<std::string> j;
    return j;
}

// Writes "<label>.<hook>(<other object>)" for every hook, and runs an optional action in it.
class Recorder : public Component {
public:
    NR_COMPONENT(Recorder);
    std::string label;
    std::function<void(const std::string& hook, GameObject& other)> action;

    // The entry is written before the action runs, so the hook stays on record even when the
    // action destroys or switches off the object it was called for.
    void note(const char* hook, GameObject& other) {
        journal().push_back(label + "." + hook + "(" + other.name() + ")");
        if (action) action(hook, other);
    }
    void onTriggerEnter(Collider& c) override { note("Enter", c.gameObject()); }
    void onTriggerStay(Collider& c) override { note("Stay", c.gameObject()); }
    void onTriggerExit(Collider& c) override { note("Exit", c.gameObject()); }
    // The normal is kept per recorder, because the two sides of one contact are told opposite
    // directions.
    void onCollisionEnter(const Collision& c) override {
        note("Begin", *c.gameObject);
        normal = c.normal;
    }
    void onCollisionExit(const Collision& c) override { note("End", *c.gameObject); }
    Vec3 normal{0.0f};
};

constexpr double kStep = 0.02;  // one physics step per frame

// Scripts move a small solid box through a larger trigger box: x = 0 is inside it, x = 5 and x =
// -5 are outside. The mover has no Rigidbody, so it moves only when a script places it.
struct Scene {
    World world;
    GameObject* area;
    GameObject* mover;
    Recorder* areaRecorder;
    Scene() {
        world.addSubsystem(std::make_unique<PhysicsSystem>());
        area = world.createObject("Area");
        area->addComponent<BoxCollider>()->isTrigger = true;
        area->transform().setLocalScale(Vec3(2.0f));
        areaRecorder = area->addComponent<Recorder>();
        areaRecorder->label = "area";
        mover = world.createObject("Mover");
        mover->transform().setPosition({-5, 0, 0});
        mover->addComponent<BoxCollider>()->size = Vec3(0.5f);
        mover->addComponent<Recorder>()->label = "mover";
        // Comes last in the constructor, so whatever the setup or an earlier scene wrote is gone
        // before the script starts.
        journal().clear();
    }
    // Places the mover once and then runs the frames, so at(0, 3) from outside gives one Enter
    // followed by two Stays.
    void at(float x, int frames = 1) {
        mover->transform().setPosition({x, 0, 0});
        for (int i = 0; i < frames; ++i) world.frame(kStep);
    }
};

// The lists are compared whole, so the order of the hooks, the missing ones and the surplus ones
// all count.
TEST(Triggers, HooksFollowOverlapsOnBothObjects) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> script;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"enter, stay, exit",
         [](Scene& s) {
             s.at(-5);
             // Enter comes in the first of these frames and a Stay in each of the other two; of
             // the two frames outside, the first brings the Exit and the second nothing.
             s.at(0, 3);
             s.at(5, 2);
         },
         {"area.Enter(Mover)", "mover.Enter(Area)", "area.Stay(Mover)", "mover.Stay(Area)",
          "area.Stay(Mover)", "mover.Stay(Area)", "area.Exit(Mover)", "mover.Exit(Area)"}},
        {"every component of each object is told",
         [](Scene& s) {
             // The second recorder joins the same object later, and the expected order tells both
             // of the area's components, in the order they were added, before the mover's.
             s.area->addComponent<Recorder>()->label = "area2";
             s.at(0);
             s.at(5);
         },
         {"area.Enter(Mover)", "area2.Enter(Mover)", "mover.Enter(Area)", "area.Exit(Mover)",
          "area2.Exit(Mover)", "mover.Exit(Area)"}},
        {"the mover is switched off inside",
         [](Scene& s) {
             s.at(0, 2);
             // The mover's own recorder goes quiet with its object, so only the area is expected
             // to hear the exit.
             s.mover->setActive(false);
             s.at(0, 2);
         },
         {"area.Enter(Mover)", "mover.Enter(Area)", "area.Stay(Mover)", "mover.Stay(Area)",
          "area.Exit(Mover)"}},
        {"the trigger's collider is disabled inside: its object's other components hear the exit",
         [](Scene& s) {
             s.at(0);
             s.area->getComponent<BoxCollider>()->setEnabled(false);
             s.at(0, 2);
         },
         {"area.Enter(Mover)", "mover.Enter(Area)", "mover.Exit(Area)", "area.Exit(Mover)"}},
        {"the trigger destroys the mover in its enter hook",
         [](Scene& s) {
             // The mover is destroyed before its own turn, so its Enter is never delivered, yet
             // the area, which was told of the entry, must still get the matching Exit.
             s.areaRecorder->action = [&s](const std::string& hook, GameObject& other) {
                 if (hook == "Enter") s.world.destroy(&other);
             };
             s.at(0);
             s.world.frame(kStep);
             s.world.frame(kStep);
         },
         {"area.Enter(Mover)", "area.Exit(Mover)"}},
        {"the trigger switches the mover off in its enter hook",
         [](Scene& s) {
             s.areaRecorder->action = [](const std::string& hook, GameObject& other) {
                 if (hook == "Enter") other.setActive(false);
             };
             s.at(0, 3);
         },
         {"area.Enter(Mover)", "area.Exit(Mover)"}},
        {"the trigger destroys itself in its enter hook",
         [](Scene& s) {
             s.areaRecorder->action = [&s](const std::string& hook, GameObject&) {
                 // The mirror case: the area hears nothing after its Enter, while the mover still
                 // gets a complete Enter and Exit pair.
                 if (hook == "Enter") s.world.destroy(s.area);
             };
             s.at(0, 3);
         },
         {"area.Enter(Mover)", "mover.Enter(Area)", "mover.Exit(Area)"}},
        {"teleported out",
         [](Scene& s) {
             s.at(0, 2);
             // The jump skips every position between, and the Exit comes from the overlap being
             // gone in the next step. The second call shows that it is not repeated.
             s.at(500);
             s.at(500);
         },
         {"area.Enter(Mover)", "mover.Enter(Area)", "area.Stay(Mover)", "mover.Stay(Area)",
          "area.Exit(Mover)", "mover.Exit(Area)"}},
        {"time scale 0: nothing until time runs again",
         [](Scene& s) {
             // At scale 0 no physics step is due, so going in, out and in again leaves no trace;
             // the one running frame then finds the mover at x = 0 and reports a single Enter.
             s.world.setTimeScale(0.0);
             s.at(0, 5);
             s.at(5, 5);
             s.at(0, 5);
             // The assertion returns from this lambda only, so after a failure the loop below
             // still compares the journal.
             ASSERT_TRUE(journal().empty());
             s.world.setTimeScale(1.0);
             s.world.frame(kStep);
         },
         {"area.Enter(Mover)", "mover.Enter(Area)"}},
    };
    for (const Case& c : cases) {
        Scene s;
        c.script(s);
        EXPECT_EQ(journal(), c.expected) << c.name;
    }
}

TEST(Triggers, TwoFixedStepsInOneFrameGiveTwoStays) {
    Scene s;
    s.at(0);
    journal().clear();
    // A frame of 0.04 s holds two steps of 0.02 s, and each step reports its own Stay to both
    // sides.
    s.world.frame(2 * kStep);
    EXPECT_EQ(journal(), (std::vector<std::string>{"area.Stay(Mover)", "mover.Stay(Area)", "area.Stay(Mover)",
                                                   "mover.Stay(Area)"}));
}

TEST(Collisions, BeginAndEndWithTheContactNormalOfEachSide) {
    World world;
    world.addSubsystem(std::make_unique<PhysicsSystem>());
    GameObject* floor = world.createObject("Floor");
    floor->transform().setPosition({0, -0.5f, 0});
    // A box 1 high centred at y = -0.5 has its top at y = 0, so a ball of radius 0.25 rests with
    // its centre at y = 0.25.
    floor->addComponent<BoxCollider>()->size = {20, 1, 20};
    auto* floorRec = floor->addComponent<Recorder>();
    floorRec->label = "floor";
    GameObject* ball = world.createObject("Ball");
    ball->transform().setPosition({0, 1, 0});
    ball->addComponent<SphereCollider>()->radius = 0.25f;
    ball->addComponent<Rigidbody>();
    auto* ballRec = ball->addComponent<Recorder>();
    ballRec->label = "ball";
    journal().clear();
    // Two seconds of falling and resting must give one Begin per side; a contact that flickered at
    // rest would add entries.
    for (int i = 0; i < 100; ++i) world.frame(kStep);
    EXPECT_EQ(journal(), (std::vector<std::string>{"floor.Begin(Ball)", "ball.Begin(Floor)"}));
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.05f);
    EXPECT_NEAR(ballRec->normal.y, 1.0f, 1e-3f);  // from the floor towards the ball
    EXPECT_NEAR(floorRec->normal.y, -1.0f, 1e-3f);
    // Thrown upwards at 20 units per second for 0.2 s, the ball is well clear of the floor, which
    // ends the contact once for each side.
    ball->getComponent<Rigidbody>()->setVelocity({0, 20, 0});
    for (int i = 0; i < 10; ++i) world.frame(kStep);
    EXPECT_EQ(journal().size(), 4u);
    EXPECT_EQ(journal()[2], "floor.End(Ball)");
    EXPECT_EQ(journal()[3], "ball.End(Floor)");
}

}  // namespace
}  // namespace engine
