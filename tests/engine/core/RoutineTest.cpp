/*
 * Runs coroutines owned by a component and checks when they are resumed, stopped and destroyed as
 * a world is stepped by hand. Starting one runs it to its first wait; after that, calls to the
 * world's frame move the clocks and resume what is due. The coroutines report by appending to a
 * list that the test owns, so the order of its entries shows the order of resumption. The last
 * tests turn to the world itself: fixed steps, time scale, clamping of long frames, and subsystems
 * added during a frame.
 */
#include <gtest/gtest.h>

#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"
#include "tests/engine/core/Probe.h"

using engine::GameObject;
using engine::Routine;
using engine::World;

namespace {

struct Steps {
    std::vector<std::string> seen;
};

// The coroutine keeps a reference to the list, not a copy, so the caller's list must outlive the
// last resumption.
Routine scaledWait(Steps& s, double seconds) {
    s.seen.push_back("begin");
    co_await engine::WaitForSeconds(seconds);
    s.seen.push_back("after-scaled");
}

Routine realWait(Steps& s, double seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    s.seen.push_back("after-real");
}

Routine frames(Steps& s) {
    co_await engine::NextFrame();
    s.seen.push_back("frame1");
    co_await engine::NextFrame();
    s.seen.push_back("frame2");
}

Routine child(Steps& s) {
    co_await engine::WaitForSeconds(0.1);
    s.seen.push_back("child");
}

Routine parent(Steps& s) {
    // The child's end resumes this coroutine in the same frame, so "child" and "parent" are
    // recorded together.
    co_await child(s);
    s.seen.push_back("parent");
}

// The pointer is taken by value so that a copy lives in the coroutine's frame; its use count then
// tells the test whether that frame still exists.
Routine forever(Steps& s, std::shared_ptr<int> alive) {
    (void)alive;
    for (;;) {
        co_await engine::NextFrame();
        s.seen.push_back("tick");
    }
}

// Members are built in the order they are declared, and each initializer uses the one before it,
// so the order must stay world, object, owner.
struct Fixture {
    World world;
    GameObject* obj = world.createObject("owner");
    test::Probe* owner = obj->addComponent<test::Probe>();
};

TEST(Routines, ScaledWaitStandsStillAtTimeScaleZeroRealWaitGoesOn) {
    Fixture f;
    Steps s;
    f.owner->startRoutine(scaledWait(s, 0.5));
    f.owner->startRoutine(realWait(s, 0.5));
    EXPECT_EQ(s.seen, std::vector<std::string>{"begin"});  // ran to its first wait at once
    f.world.setTimeScale(0.0);
    // 40 frames are about 0.67 s of real time, past the 0.5 s wait, while scaled time has not
    // moved at all.
    for (int i = 0; i < 40; ++i) f.world.frame(1.0 / 60);
    EXPECT_EQ(s.seen, (std::vector<std::string>{"begin", "after-real"}));
    f.world.setTimeScale(1.0);
    // 29 frames make about 0.483 s of scaled time, just short of 0.5 s, so nothing new may be
    // recorded.
    for (int i = 0; i < 29; ++i) f.world.frame(1.0 / 60);
    EXPECT_EQ(s.seen.size(), 2u);
    f.world.frame(1.0 / 60);  // exactly 30 frames of 1/60 s
    EXPECT_EQ(s.seen.back(), "after-scaled");
}

TEST(Routines, WaitOnTheirOwnersWorldWhicheverWorldIsCurrent) {
    Fixture f;
    // A deadline worked out from the other world's clock would be 0.5 s, long past on this one,
    // and the wait would end in the very first frame.
    for (int i = 0; i < 600; ++i) f.world.frame(1.0 / 60);  // ten seconds into this world
    World other;  // the newest world is the current one; its clock is at zero
    ASSERT_EQ(World::current(), &other);
    Steps s;
    f.owner->startRoutine(scaledWait(s, 0.5));
    f.owner->startRoutine(parent(s));  // the awaited child waits on the same clock
    f.world.frame(1.0 / 60);
    EXPECT_EQ(s.seen, std::vector<std::string>{"begin"});
    for (int i = 0; i < 29; ++i) f.world.frame(1.0 / 60);
    // After 30 frames both waits are over: the child's 0.1 s took about 6 frames and the longer
    // wait all 30, hence the order.
    EXPECT_EQ(s.seen, (std::vector<std::string>{"begin", "child", "parent", "after-scaled"}));
}

TEST(Routines, NextFrameAndNestedRoutines) {
    Fixture f;
    Steps s;
    f.owner->startRoutine(frames(s));
    f.owner->startRoutine(parent(s));
    EXPECT_TRUE(s.seen.empty());
    f.world.frame(0.05);
    EXPECT_EQ(s.seen, std::vector<std::string>{"frame1"});
    f.world.frame(0.05);
    // Two frames of 0.05 s reach the child's 0.1 s in the second frame, where the coroutine
    // started first is also resumed first.
    EXPECT_EQ(s.seen, (std::vector<std::string>{"frame1", "frame2", "child", "parent"}));
}

TEST(Routines, WaitUntilTestsFromTheNextFrame) {
    Fixture f;
    // The condition holds from the start, so only the rule that it is first tested in a later
    // frame keeps the count at zero after the start.
    bool flag = true;
    int resumed = 0;
    // State comes in as parameters, not captures: captures live in the lambda object, and a
    // coroutine does not keep that object alive.
    auto r = [](bool& flag, int& resumed) -> Routine {
        co_await engine::WaitUntil([&flag] { return flag; });
        ++resumed;
    };
    f.owner->startRoutine(r(flag, resumed));
    EXPECT_EQ(resumed, 0);
    f.world.frame(0.016);
    EXPECT_EQ(resumed, 1);
}

struct StopCase {
    friend void PrintTo(const StopCase& c, std::ostream* os) { *os << c.name; }
    const char* name;
    std::function<void(Fixture&, engine::RoutineHandle)> stop;
    size_t ticksAfter = 0;  // a destroyed object lives to the end of its frame
};

class RoutineStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(RoutineStops, FrameIsDestroyedAndNoMoreSteps) {
    Fixture f;
    Steps s;
    auto alive = std::make_shared<int>(0);
    auto h = f.owner->startRoutine(forever(s, alive));
    f.world.frame(0.016);
    ASSERT_EQ(s.seen.size(), 1u);
    GetParam().stop(f, h);
    f.world.frame(0.016);
    f.world.frame(0.016);
    // One tick came before the stop. Destruction allows one more, as the object still takes part
    // in the next frame, which gives 2; the other ways of stopping leave it at 1.
    EXPECT_EQ(s.seen.size(), 1u + GetParam().ticksAfter);
    // A count of 1 means that the test's own pointer is the last one left.
    EXPECT_EQ(alive.use_count(), 1) << "the coroutine frame must be destroyed";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineStops,
    ::testing::Values(StopCase{"by_handle", [](Fixture& f, auto h) { f.owner->stopRoutine(h); }},
                      StopCase{"stop_all", [](Fixture& f, auto) { f.owner->stopAllRoutines(); }},
                      StopCase{"deactivation", [](Fixture& f, auto) { f.obj->setActive(false); }},
                      StopCase{"parent_deactivation",
                               [](Fixture& f, auto) {
                                   // The owner's object is not switched off itself; being under an
                                   // inactive parent must be enough to stop its routines.
                                   GameObject* p = f.world.createObject("parent");
                                   f.obj->setParent(p);
                                   p->setActive(false);
                               }},
                      StopCase{"destruction", [](Fixture& f, auto) { f.world.destroy(f.obj); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Routines, DisablingTheComponentKeepsItsRoutines) {
    Fixture f;
    Steps s;
    f.owner->startRoutine(frames(s));
    f.owner->setEnabled(false);
    f.world.frame(0.016);
    EXPECT_EQ(s.seen.size(), 1u);
}

TEST(Routines, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
    Fixture f;
    int after = 0;
    auto r = [](GameObject* o, int& after) -> Routine {
        co_await engine::NextFrame();
        // The coroutine is running here, and a coroutine may be destroyed only while suspended, so
        // its end has to wait until it gives control back.
        o->setActive(false);
        co_await engine::NextFrame();
        ++after;
    };
    f.owner->startRoutine(r(f.obj, after));
    f.world.frame(0.016);
    // Switching the object on again must not revive the routine, so the line after its second wait
    // is not reached.
    f.obj->setActive(true);
    f.world.frame(0.016);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(f.world.routines().activeCount(), 0u);
}

TEST(Routines, NotStartedOnAnInactiveObject) {
    Fixture f;
    Steps s;
    f.obj->setActive(false);
    // The handle tests as false, and the missing "begin" shows that the body was not run even up
    // to its first wait.
    EXPECT_FALSE(f.owner->startRoutine(scaledWait(s, 1.0)));
    EXPECT_TRUE(s.seen.empty());
}

TEST(Time, FixedStepsFollowScaledTimeAndHugeFramesAreClamped) {
    World w;
    struct Counter : engine::Subsystem {
        int steps = 0;
        void fixedStep(double) override { ++steps; }
    };
    auto* c = w.addSubsystem(std::make_unique<Counter>());
    for (int i = 0; i < 60; ++i) w.frame(1.0 / 60);
    EXPECT_EQ(c->steps, 50);  // one second of 0.02 s steps
    w.setTimeScale(0.0);
    w.frame(0.5);
    EXPECT_EQ(c->steps, 50);
    EXPECT_DOUBLE_EQ(w.time().deltaTime, 0.0);
    // Unscaled time reports the whole 0.5 s, although that is longer than the 0.2 s which scaled
    // time may advance in a frame.
    EXPECT_DOUBLE_EQ(w.time().unscaledDeltaTime, 0.5);
    w.setTimeScale(1.0);
    w.frame(5.0);  // a hitch: counts as 0.2 s
    EXPECT_DOUBLE_EQ(w.time().deltaTime, 0.2);
    // 0.2 s holds 10 steps of 0.02 s, which bring the 50 from before to 60.
    EXPECT_EQ(c->steps, 60);
}

TEST(Subsystems, AHookMayAddASubsystem) {
    World w;
    struct Late : engine::Subsystem {
        int frames = 0;
        void beginFrame() override { ++frames; }
    };
    struct Adder : engine::Subsystem {
        // Doubles as the guard that makes the additions happen once, and ends up pointing at the
        // last subsystem added.
        Late* added = nullptr;
        void afterUpdate(double, double) override {
            // Enough additions to make the list reallocate while it is being walked.
            if (!added)
                for (int i = 0; i < 64; ++i) added = world->addSubsystem(std::make_unique<Late>());
        }
    };
    auto* adder = w.addSubsystem(std::make_unique<Adder>());
    w.frame(0.016);
    w.frame(0.016);
    ASSERT_NE(adder->added, nullptr);
    // The additions come after the first frame has begun, so the second frame is the first to call
    // their hook.
    EXPECT_EQ(adder->added->frames, 1);
}

}  // namespace
