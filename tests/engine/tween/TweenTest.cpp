/*
 * Steps a World through frames of known length and compares what easing curves and tweens produce
 * with values worked out by hand. A tween is started through the world's Tweens, moves on with
 * each frame, and reports through its setter or the object's transform and then through its
 * completion call, so counting frames tells how far it must be. The clock a tween runs on, scaled
 * or real, decides what a time scale of zero does to it. Handles returned when a tween starts
 * steer it afterwards and may outlast the World.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestSupport.h"

using engine::Ease;
using engine::GameObject;
using engine::TweenClock;
using engine::Tweens;
using engine::Vec3;
using engine::World;

namespace {

constexpr double kFrame = 0.1;  // exact enough in binary for counting steps

// The members are initialised in the order declared, so world must stay first: tweens and obj are
// both taken from it. Each test gets a fresh fixture, which keeps a changed time scale or default
// clock from reaching the next test.
class TweenTest : public ::testing::Test {
protected:
    World world;
    Tweens& tweens = Tweens::of(world);
    GameObject* obj = world.createObject("Panel");
};

TEST(Ease, NamesAndCurvesMatch) {
    struct Case {
        Ease ease;
        const char* name;
        float atHalf;
    };
    // The power curves can be worked out at one half: an "in" curve gives 0.5 to its power (cubic
    // 0.125), an "out" curve gives one minus that (cubic 0.875).
    for (const Case& c :
         {Case{Ease::Linear, "linear", 0.5f}, Case{Ease::QuadraticIn, "quadraticIn", 0.25f},
          Case{Ease::QuadraticOut, "quadraticOut", 0.75f}, Case{Ease::CubicIn, "cubicIn", 0.125f},
          Case{Ease::CubicOut, "cubicOut", 0.875f}, Case{Ease::QuarticIn, "quarticIn", 0.0625f},
          Case{Ease::QuinticIn, "quinticIn", 0.03125f}, Case{Ease::BackInOut, "backInOut", 0.5f}}) {
        EXPECT_EQ(engine::easeFromName(c.name), c.ease) << c.name;
        EXPECT_NEAR(engine::applyEase(c.ease, 0.5f), c.atHalf, 1e-5f) << c.name;
    }
    // Relies on the enumerators running without gaps from 0 to BackInOut as the last one. An
    // easing added after it is visited only once this bound moves too.
    for (int i = 0; i <= static_cast<int>(Ease::BackInOut); ++i) {
        auto e = static_cast<Ease>(i);
        EXPECT_EQ(engine::easeFromName(engine::easeName(e)), e);
        EXPECT_FLOAT_EQ(engine::applyEase(e, 0.f), 0.f) << engine::easeName(e);
        EXPECT_FLOAT_EQ(engine::applyEase(e, 1.f), 1.f) << engine::easeName(e);
    }
    // The lookup wants the exact spelling; the same words in another order are not accepted.
    EXPECT_FALSE(engine::easeFromName("OutBack"));
}

TEST(Ease, ReadFromSceneDataByNameOrNumber) {
    engine::LoadContext ctx;
    ctx.source = "scenes/Menu";
    ctx.fieldPath = "objects[0].components[0].CurveShow";
    Ease e = Ease::Linear;
    EXPECT_TRUE(engine::FieldCodec<Ease>::read("backOut", e, ctx));
    EXPECT_EQ(e, Ease::BackOut);
    EXPECT_TRUE(engine::FieldCodec<Ease>::read(2, e, ctx));
    EXPECT_EQ(e, Ease::QuadraticOut);
    // An unknown name, a number past the last easing, and a boolean, which must not slip through
    // as the number 1.
    for (const nlohmann::json& bad : {nlohmann::json("springy"), nlohmann::json(99), nlohmann::json(true)}) {
        engine::Status s = engine::FieldCodec<Ease>::read(bad, e, ctx);
        ASSERT_FALSE(s) << bad;
        // The message has to lead to the bad value: the source, then the path of the field within
        // it.
        EXPECT_NE(s.error().find("scenes/Menu: objects[0].components[0].CurveShow"), std::string::npos)
            << s.error();
    }
}

TEST_F(TweenTest, AtTimeScaleZeroScaledTweensStandStillAndRealOnesGoOn) {
    float scaled = 0.f, real = 0.f;
    int scaledDone = 0, realDone = 0;
    tweens.value(*obj, 0.f, 1.f, 1.0, [&](float v) { scaled = v; }).onComplete([&] { ++scaledDone; });
    tweens.value(*obj, 0.f, 1.f, 1.0, [&](float v) { real = v; }).realTime().onComplete([&] { ++realDone; });
    test::runFrames(world, 3, kFrame);
    EXPECT_NEAR(scaled, 0.3f, 1e-4f);
    EXPECT_NEAR(real, 0.3f, 1e-4f);

    // Both tweens stand at 0.3 here. Four frames at scale zero bring the real one to 0.7 and leave
    // the other alone.
    world.setTimeScale(0.0);
    test::runFrames(world, 4, kFrame);
    EXPECT_NEAR(scaled, 0.3f, 1e-4f) << "paused game time must hold scaled tweens";
    EXPECT_NEAR(real, 0.7f, 1e-4f);
    // The real tween needs only three of these ten frames; the rest would expose a second
    // completion.
    test::runFrames(world, 10, kFrame);
    EXPECT_EQ(realDone, 1);
    EXPECT_FLOAT_EQ(real, 1.f);
    EXPECT_EQ(scaledDone, 0);

    world.setTimeScale(1.0);
    test::runFrames(world, 10, kFrame);
    EXPECT_EQ(scaledDone, 1);
    EXPECT_FLOAT_EQ(scaled, 1.f);
    // Finished tweens are dropped from the subsystem, not merely stopped.
    EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(TweenTest, DefaultClockIsTheSubsystemsChoice) {
    // Set before the tween starts, which names no clock of its own. With game time stopped, only
    // real time can carry it through its 0.5 s in five frames.
    tweens.setDefaultClock(TweenClock::Real);
    world.setTimeScale(0.0);
    obj->transform().setLocalScale(Vec3(0.f));
    tweens.localScale(*obj, Vec3(1.f), 0.5);
    test::runFrames(world, 5, kFrame);
    EXPECT_NEAR(obj->transform().localScale().x, 1.f, 1e-5f);
}

TEST_F(TweenTest, TransformTweensStartFromWhereTheObjectIsWhenTheyStart) {
    obj->transform().setLocalPosition(Vec3(0.f, -1200.f, 0.f));
    auto t = tweens.localPosition(*obj, Vec3(0.f), 1.0).delay(0.5).ease(Ease::QuadraticIn);
    test::runFrames(world, 2, kFrame);
    obj->transform().setLocalPosition(Vec3(0.f, -1000.f, 0.f));  // moved during the delay
    test::runFrames(world, 3, kFrame);                           // delay over, 0 s into the tween
    EXPECT_NEAR(obj->transform().localPosition().y, -1000.f, 1e-3f);
    // From -1000 to 0 with 0.5 squared = 0.25 of the way gives -750. Had the start been read when
    // the tween was created, at -1200, this would be -900.
    test::runFrames(world, 5, kFrame);  // halfway
    EXPECT_NEAR(obj->transform().localPosition().y, -750.f, 1e-2f) << "quadratic in: a quarter of the way";
    EXPECT_TRUE(t.active());
    // Progress is the share of time passed, 0.5, not the eased 0.25, and it leaves out the delay.
    EXPECT_NEAR(t.progress(), 0.5f, 1e-4f);
    test::runFrames(world, 5, kFrame);
    EXPECT_FLOAT_EQ(obj->transform().localPosition().y, 0.f);
    EXPECT_FALSE(t.active());
}

TEST_F(TweenTest, ZeroDurationSetsAtOnceAndCompletesOnTheNextUpdate) {
    float alpha = 0.5f;
    int done = 0;
    tweens.value(*obj, 1.f, 0.f, 0.0, [&](float v) { alpha = v; }).onComplete([&] { ++done; });
    EXPECT_FLOAT_EQ(alpha, 0.f);
    EXPECT_EQ(done, 0) << "the completion never runs inside the caller";
    world.frame(kFrame);
    EXPECT_EQ(done, 1);
    // Further frames must not run the completion again.
    test::runFrames(world, 3, kFrame);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, PauseKillAndComplete) {
    struct Case {
        const char* name;
        std::function<void(engine::Tween&)> act;
        float valueAfter;  // one second after the action, of a two-second tween from 0 to 1
        int completions;
    };
    const Case cases[] = {
        {"paused holds", [](engine::Tween& t) { t.pause(); }, 0.25f, 0},
        {"resumed goes on",
         [](engine::Tween& t) {
             t.pause();
             t.resume();
         },
         0.75f, 0},
        {"killed stays and never completes", [](engine::Tween& t) { t.kill(); }, 0.25f, 0},
        {"completed jumps to the end once",
         [](engine::Tween& t) {
             t.complete();
             // The second call finds the tween already finished and must not count another
             // completion.
             t.complete();
         },
         1.f, 1},
    };
    for (const Case& c : cases) {
        // Starts outside the tween's range, so a setter that never ran would show.
        float v = -1.f;
        int done = 0;
        auto t = tweens.value(*obj, 0.f, 1.f, 2.0, [&](float x) { v = x; }).onComplete([&] { ++done; });
        // Five frames are 0.5 s of 2 s, so every action happens at 0.25; a tween that goes on for
        // ten more frames reaches 0.75.
        test::runFrames(world, 5, kFrame);
        c.act(t);
        test::runFrames(world, 10, kFrame);
        EXPECT_NEAR(v, c.valueAfter, 1e-4f) << c.name;
        EXPECT_EQ(done, c.completions) << c.name;
        // The setter and the completion hold references to v and done, which end with this pass of
        // the loop. A paused or resumed tween still alive would write to them during the next
        // case's frames.
        t.kill();
    }
}

TEST_F(TweenTest, TweensDieSilentlyWithTheirObjectAndKeepRunningWhileItIsInactive) {
    GameObject* other = world.createObject("Backdrop");
    int done = 0;
    tweens.localScale(*obj, Vec3(2.f), 1.0).onComplete([&] { ++done; });
    tweens.localScale(*other, Vec3(2.f), 1.0).onComplete([&] { ++done; });
    test::runFrames(world, 2, kFrame);
    // Inactive is not destroyed: this object's tween has to go on to its end, while the one on obj
    // must vanish without calling its completion.
    other->setActive(false);
    world.destroy(obj);
    test::runFrames(world, 20, kFrame);
    EXPECT_EQ(done, 1) << "only the tween of the object still alive completes";
    EXPECT_FLOAT_EQ(other->transform().localScale().x, 2.f);
}

// The closing sequence of a popup: the panel shrinks, and when it is done the backdrop fades.
TEST_F(TweenTest, CompletionCallsChainTweensThatStartOnTheNextUpdate) {
    GameObject* backdrop = world.createObject("Backdrop");
    float fade = 0.7f;
    bool backdropGone = false;
    obj->transform().setLocalScale(Vec3(1.f));
    tweens.localScale(*obj, Vec3(0.f), 0.3).onComplete([&] {
        // Runs inside the third frame's update. The new tween belongs to the backdrop, so
        // switching the panel off below does not concern it, and it takes its first step a frame
        // later: after two of its three frames a third of 0.7 is left.
        tweens.value(*backdrop, fade, 0.f, 0.3, [&](float a) { fade = a; }).onComplete([&] {
            backdropGone = true;
            backdrop->setActive(false);
        });
        obj->setActive(false);
    });
    test::runFrames(world, 3, kFrame);
    EXPECT_FALSE(obj->activeSelf()) << "the panel closes when it finished shrinking";
    EXPECT_FLOAT_EQ(fade, 0.7f) << "the fade begins with the next update";
    test::runFrames(world, 2, kFrame);
    EXPECT_NEAR(fade, 0.7f / 3.f, 1e-4f);
    EXPECT_FALSE(backdropGone);
    world.frame(kFrame);
    EXPECT_TRUE(backdropGone);
    EXPECT_FALSE(backdrop->activeSelf());
}

TEST_F(TweenTest, HandlesOutliveTheirSubsystem) {
    engine::Tween t;
    {
        World other;
        GameObject* o = other.createObject("o");
        // The handle is kept outside the block, so the World and its tweens are gone while t still
        // exists.
        t = Tweens::of(other).localScale(*o, Vec3(2.f), 1.0);
        EXPECT_TRUE(t.active());
    }
    EXPECT_FALSE(t.active());
    // With no tween left to act on, these calls are expected simply to return.
    t.pause();
    t.kill();
    t.complete();
}

}  // namespace
