/*
 * Tests animation state machines at two levels. The table-driven scripts step an AnimatorPlayback
 * by hand and look only at its state and normalized time, while the AnimatorObjects tests run
 * Animator components inside a World and look at the transforms they move. Between them, broken
 * controller data is checked for errors that point at the faulty field. The World tests call
 * Animations::of before any Animator exists in that world, and most of them load their scene from
 * files the fixture writes to a temporary directory.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/Animations.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"

using engine::AnimatorController;
using engine::AnimatorPlayback;
using engine::GameObject;
using engine::Vec3;
using engine::World;

namespace {

// A monster's controller and a popup's, in one: looping Idle and Run, Attack back to Idle at its
// end, Die from anywhere on its trigger, Open and Close.
const char* kController = R"({
  "default": "Idle",
  "states": [
    {"name": "Idle", "animation": {"length": 1.0, "loop": true}},
    {"name": "Run", "animation": {"length": 0.5, "loop": true}, "speed": 2},
    {"name": "Attack", "animation": {"length": 0.4}},
    {"name": "Die", "animation": {"length": 1.0}},
    {"name": "Open", "animation": {"length": 0.3}},
    {"name": "Close", "animation": {"length": 0.3}},
    {"name": "Hit"}
  ],
  "transitions": [
    {"from": "any", "to": "Die", "trigger": "Die"},
    {"from": "Attack", "to": "Idle", "atEnd": true},
    {"from": "Idle", "to": "Run", "trigger": "Go"},
    {"from": "Open", "to": "Close", "trigger": "Shut", "atEnd": true},
    {"from": "Hit", "to": "Idle", "atEnd": true}
  ]})";

// The clip lookup passed here fails for every path, so the JSON given must describe its clips
// inline, as kController does. A parse error is reported with its text before the value is taken.
std::shared_ptr<const AnimatorController> controller(const char* text = kController) {
    auto c =
        AnimatorController::fromJson(nlohmann::json::parse(text), "animators/test", [](const std::string& p) {
            return engine::Result<std::shared_ptr<const engine::AnimationClip>>::failure("no clip " + p);
        });
    EXPECT_TRUE(c) << c.error();
    return c.value();
}

// One action and what must hold right after it. The table fills the fields by position, so `name`
// is written as "" for Advance steps, and leaving out the last field skips the check on time.
struct Step {
    enum Kind { Advance, Play, PlayFrom, Trigger };
    Kind kind;
    double seconds = 0.0;  // Advance; PlayFrom: normalized time
    const char* name = "";
    const char* expectState;
    double expectNormalized = -1.0;  // < 0: not checked
};

struct Script {
    const char* name;
    std::vector<Step> steps;
    // GoogleTest finds this overload by argument-dependent lookup and shows the script's name in
    // its output instead of the raw bytes of the struct.
    friend void PrintTo(const Script& s, std::ostream* os) { *os << s.name; }
};

class Transitions : public ::testing::TestWithParam<Script> {};

TEST_P(Transitions, FollowTheTable) {
    // Each script gets a fresh playback, which starts in the default state Idle, so scripts can't
    // affect one another.
    AnimatorPlayback p(controller());
    for (size_t i = 0; i < GetParam().steps.size(); ++i) {
        const Step& s = GetParam().steps[i];
        switch (s.kind) {
            case Step::Advance:
                p.advance(s.seconds);
                break;
            case Step::Play:
                p.play(s.name);
                break;
            case Step::PlayFrom:
                p.play(s.name, s.seconds);
                break;
            case Step::Trigger:
                p.setTrigger(s.name);
                break;
        }
        // Checked after each step, not just at the end, which pins down when a change happens:
        // play() switches at once, while a trigger leaves the state alone until the next
        // advance().
        EXPECT_EQ(p.currentState(), s.expectState) << "step " << i;
        if (s.expectNormalized >= 0.0) {
            EXPECT_NEAR(p.normalizedTime(), s.expectNormalized, 1e-9) << "step " << i;
        }
    }
}

using S = Step;
// Normalized time is elapsed time times speed over clip length, and it counts on past 1: Run gives
// 0.1 * 2 / 0.5 = 0.4, and Idle reaches 1.25 on its second loop. A state entered through a
// transition starts at 0 and time left over is dropped: Open, 0.3 long, is advanced by 0.2 twice,
// yet Close begins at 0.0. A trigger that nothing can use yet stays set, even across play(): Go is
// set during Run and taken from Idle. The "any" transition doesn't restart Die while Die is
// already playing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Transitions,
    ::testing::Values(
        Script{"default state loops on",
               {{S::Advance, 0.25, "", "Idle", 0.25}, {S::Advance, 1.0, "", "Idle", 1.25}}},
        Script{"state speed scales its time",
               {{S::Play, 0, "Run", "Run", 0.0}, {S::Advance, 0.1, "", "Run", 0.4}}},
        Script{
            "playing the current state again keeps its time",
            {{S::Play, 0, "Run", "Run"}, {S::Advance, 0.1, "", "Run", 0.4}, {S::Play, 0, "Run", "Run", 0.4}}},
        Script{"a normalized time restarts it",
               {{S::Play, 0, "Run", "Run"},
                {S::Advance, 0.1, "", "Run"},
                {S::PlayFrom, 0.0, "Run", "Run", 0.0}}},
        Script{"a clip that ends goes on at its end",
               {{S::Play, 0, "Attack", "Attack"},
                {S::Advance, 0.3, "", "Attack"},
                {S::Advance, 0.1, "", "Idle", 0.0},
                {S::Advance, 0.1, "", "Idle", 0.1}}},
        Script{"a state without a clip ends at once",
               {{S::Play, 0, "Hit", "Hit"}, {S::Advance, 0.0, "", "Idle"}}},
        Script{
            "a trigger from any state",
            {{S::Play, 0, "Run", "Run"}, {S::Trigger, 0, "Die", "Run"}, {S::Advance, 0.01, "", "Die", 0.0}}},
        Script{"a trigger is used once, so Die does not restart itself",
               {{S::Trigger, 0, "Die", "Idle"},
                {S::Advance, 0.01, "", "Die"},
                {S::Advance, 0.5, "", "Die", 0.5},
                {S::Trigger, 0, "Die", "Die"},
                {S::Advance, 0.1, "", "Die", 0.6},
                {S::Advance, 1.0, "", "Die", 1.6}}},
        Script{"a trigger waits until a transition can use it",
               {{S::Play, 0, "Run", "Run"},
                {S::Trigger, 0, "Go", "Run"},
                {S::Advance, 0.1, "", "Run"},
                {S::Play, 0, "Idle", "Idle"},
                {S::Advance, 0.1, "", "Run"}}},
        Script{"trigger and clip end together",
               {{S::Play, 0, "Open", "Open"},
                {S::Trigger, 0, "Shut", "Open"},
                {S::Advance, 0.2, "", "Open"},
                {S::Advance, 0.2, "", "Close", 0.0}}},
        Script{"clip end alone does not take a transition that also needs a trigger",
               {{S::Play, 0, "Open", "Open"},
                {S::Advance, 1.0, "", "Open"},
                {S::Trigger, 0, "Shut", "Open"},
                {S::Advance, 0.0, "", "Close"}}},
        Script{"unknown states and triggers change nothing",
               {{S::Play, 0, "Fly", "Idle"},
                {S::Trigger, 0, "Fly", "Idle"},
                {S::Advance, 0.5, "", "Idle", 0.5}}}));

TEST(AnimatorControllerData, ErrorsNameTheFileAndField) {
    struct Case {
        const char* data;
        const char* mention;
    };
    // Each `mention` is the part of the message that leads to the mistake. Indices count from
    // zero, so of two states named A the second, states[1], is blamed, and so is keys[1] when its
    // time 0.2 comes after 0.5. A transition with neither a trigger nor atEnd is refused as a
    // whole.
    for (
        const Case& c : {
            Case{R"({"states": []})", "animators/bad: states"},
            Case{R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name"},
            Case{R"({"states": [{"name": "A"}], "default": "B"})", "animators/bad: default"},
            Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Z", "trigger": "t"}]})",
                 "transitions[0].to"},
            Case{R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
                 "transitions[0]"},
            Case{
                R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "trigger": "t", "duration": -1}]})",
                "transitions[0].duration"},
            Case{R"({"states": [{"name": "A", "animation": "animations/none"}]})", "no clip animations/none"},
            Case{R"({"states": [{"name": "A", "animation": {"curves": [{"path": "Arm", "property": "colour",
                     "keys": [[0, [0, 0, 0]]]}]}}]})",
                 "states[0].animation: curves[0].property"},
            Case{R"({"states": [{"name": "A", "animation": {"curves": [{"property": "scale",
                     "keys": [[0.5, [1, 1, 1]], [0.2, [0, 0, 0]]]}]}}]})",
                 "curves[0].keys[1]"},
        }) {
        auto r = AnimatorController::fromJson(
            nlohmann::json::parse(c.data), "animators/bad", [](const std::string& p) {
                // The lookup's own failure text has to survive into the controller's error, which
                // the "animations/none" case checks.
                return engine::Result<std::shared_ptr<const engine::AnimationClip>>::failure("no clip " + p);
            });
        ASSERT_FALSE(r) << c.data;
        EXPECT_NE(r.error().find(c.mention), std::string::npos) << r.error();
    }
}

// Gives each test a temporary directory holding a clip, a controller and a scene that refer to one
// another by name. `dir` outlives the World a test builds on it, because the World is local to the
// test body.
class AnimatorObjects : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene files name the component type "Animator", so it must be registered before a
        // scene is loaded.
        engine::registerAnimationComponents(engine::TypeRegistry::global());
        // Curve paths are relative to the object that carries the Animator. No length is given;
        // the last key at 1 makes the cycle one second long.
        dir.write("animations/monster_run.json", R"({"loop": true, "curves": [
            {"path": "Body/ArmL", "property": "rotation", "keys": [[0, [0, 0, 40]], [0.5, [0, 0, -40]], [1, [0, 0, 40]]]},
            {"path": "Body", "property": "position", "keys": [[0, [0, 1, 0]], [0.5, [0, 1.2, 0]], [1, [0, 1, 0]]]}]})");
        // Each state moves something different: Idle the body's scale, Run the arm and the body's
        // position, Die the monster itself through the empty path. A pose left behind by an
        // earlier state therefore shows up. Without a "default" the first state, Idle, is the one
        // that starts.
        dir.write("animators/monster.json", R"({"states": [
            {"name": "Idle", "animation": {"loop": true, "length": 2, "curves": [
                {"path": "Body", "property": "scale", "keys": [[0, [1, 1, 1]], [2, [1, 1.1, 1]]]}]}},
            {"name": "Run", "animation": "animations/monster_run"},
            {"name": "Die", "animation": {"curves": [
                {"path": "", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [90, 0, 0]]]}]}}],
            "transitions": [{"from": "any", "to": "Die", "trigger": "Die"}]})");
        // The rest pose has the arm at 10 degrees and the body at height 1. Neither is zero, so
        // returning to rest can be told apart from being reset to zero.
        dir.write("scenes/Monster.json", R"({"objects": [{"name": "Monster", "components": [
            {"type": "Animator", "controller": "monster"}],
            "children": [{"name": "Body", "position": [0, 1, 0], "children": [
                {"name": "ArmL", "rotation": [0, 0, 10]}]}]}]})");
    }
    test::TempDir dir;
};

TEST_F(AnimatorObjects, ClipsMoveChildrenOnScaledTimeAndRestoreWhatTheyLeave) {
    World w({dir.path()});
    engine::Animations::of(w);
    ASSERT_TRUE(w.loadSceneNow("Monster"));
    GameObject* monster = w.find("Monster");
    GameObject* body = w.find("Monster/Body");
    GameObject* arm = w.find("Monster/Body/ArmL");
    auto* anim = monster->getComponent<engine::Animator>();
    ASSERT_TRUE(anim && anim->hasController());
    EXPECT_EQ(anim->currentState(), "Idle");

    anim->play("Run");
    // 15 frames of 1/60 s are 0.25 s, midway between the keys at 0 and 0.5: the arm is halfway
    // from 40 to -40, at 0, and the body halfway from 1 to 1.2, at 1.1.
    test::runFrames(w, 15, 1.0 / 60.0);  // a quarter of the run cycle
    EXPECT_NEAR(arm->transform().localEulerAngles().z, 0.f, 1e-3f);
    EXPECT_NEAR(body->transform().localPosition().y, 1.1f, 1e-4f);
    EXPECT_NEAR(body->transform().localScale().y, 1.f, 1e-6f) << "Run leaves the scale at rest";

    w.setTimeScale(0.0);
    test::runFrames(w, 30, 1.0 / 60.0);
    EXPECT_NEAR(body->transform().localPosition().y, 1.1f, 1e-4f) << "no movement while game time stands";
    w.setTimeScale(1.0);

    anim->setTrigger("Die");
    // Thirty frames are 0.5 s of the one-second Die clip, so the monster has turned half of its 90
    // degrees. Die has no curves for the arm or the body, which is why both must be back at the
    // scene's values, 10 degrees and height 1, and not where Run left them.
    test::runFrames(w, 31, 1.0 / 60.0);  // one frame takes the transition, thirty more half the clip
    EXPECT_EQ(anim->currentState(), "Die");
    EXPECT_NEAR(monster->transform().localEulerAngles().x, 45.f, 1e-2f);
    EXPECT_NEAR(arm->transform().localEulerAngles().z, 10.f, 1e-3f) << "the arm goes back to its rest pose";
    EXPECT_NEAR(body->transform().localPosition().y, 1.f, 1e-5f);
}

TEST_F(AnimatorObjects, UnscaledAnimatorsPlayWhilePausedAndEnablingStartsOver) {
    World w({dir.path()});
    engine::Animations::of(w);
    ASSERT_TRUE(w.loadSceneNow("Monster"));
    GameObject* monster = w.find("Monster");
    auto* anim = monster->getComponent<engine::Animator>();
    // With this set, the animator advances by real frame time: 15 frames still make 0.25 of the
    // cycle although the time scale is 0.
    anim->unscaledTime = true;
    anim->play("Run");
    w.setTimeScale(0.0);
    test::runFrames(w, 15, 1.0 / 60.0);
    EXPECT_NEAR(anim->normalizedTime(), 0.25, 1e-6);
    // Switching the object off and on must drop the Run state and begin again in the default one.
    monster->setActive(false);
    monster->setActive(true);
    EXPECT_EQ(anim->currentState(), "Idle");
}

TEST_F(AnimatorObjects, AMissingControllerIsALoadErrorNamingTheField) {
    dir.write("scenes/Bad.json", R"({"objects": [{"name": "M", "components": [
        {"type": "Animator", "controller": "nothing_here"}]}]})");
    World w({dir.path()});
    engine::Animations::of(w);
    // Has to exist before the load so that it catches the error the load logs.
    engine::log::Capture logs;
    EXPECT_FALSE(w.loadSceneNow("Bad"));
    // An ASSERT, because the checks below index the first line. That one line must name the scene,
    // the field and the missing controller.
    ASSERT_FALSE(logs.lines().empty());
    EXPECT_NE(logs.lines()[0].find("scenes/Bad"), std::string::npos) << logs.lines()[0];
    EXPECT_NE(logs.lines()[0].find("controller"), std::string::npos) << logs.lines()[0];
    EXPECT_NE(logs.lines()[0].find("nothing_here"), std::string::npos) << logs.lines()[0];
}

TEST_F(AnimatorObjects, BlendedTransitionsMixTheTwoPosesOverTheirDuration) {
    World w({dir.path()});
    engine::Animations::of(w);
    GameObject* m = w.createObject("Monster");
    GameObject* body = w.createObject("Body", m);
    // Both clips hold constant values, so the pose depends only on the blend weight and not on
    // where either clip is in its loop. Up blends over 0.5 s, while Down has no duration.
    auto c = AnimatorController::fromJson(
        nlohmann::json::parse(R"({"states": [
        {"name": "Low", "animation": {"loop": true, "length": 1, "curves": [
            {"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 0, 0]]]},
            {"path": "Body", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 0, 0]]]}]}},
        {"name": "High", "animation": {"loop": true, "length": 1, "curves": [
            {"path": "Body", "property": "position", "keys": [[0, [0, 2, 0]], [1, [0, 2, 0]]]},
            {"path": "Body", "property": "rotation", "keys": [[0, [0, 0, 90]], [1, [0, 0, 90]]]}]}}],
        "transitions": [{"from": "Low", "to": "High", "trigger": "Up", "duration": 0.5},
                        {"from": "High", "to": "Low", "trigger": "Down"}]})"),
        "animators/blend", [](const std::string& p) {
            return engine::Result<std::shared_ptr<const engine::AnimationClip>>::failure(p);
        });
    ASSERT_TRUE(c) << c.error();
    auto* anim = m->addComponent<engine::Animator>();
    anim->setController(c.value());
    // Runs a frame in Low first, so that the blend starts from a pose that has been played.
    w.frame(0.1);
    anim->setTrigger("Up");
    // The state already reads High although the new pose still has no weight: currentState() names
    // the target from the start of the blend.
    w.frame(0.1);  // the transition is taken: all of the old pose
    EXPECT_EQ(anim->currentState(), "High");
    EXPECT_NEAR(body->transform().localPosition().y, 0.f, 1e-5f);
    // Two steps of 0.125 s are 0.25 of the 0.5 s blend, a weight of one half: height 1 between 0
    // and 2, and 45 degrees between 0 and 90.
    test::runFrames(w, 2, 0.125);  // halfway through the blend
    EXPECT_NEAR(body->transform().localPosition().y, 1.f, 1e-4f);
    EXPECT_NEAR(body->transform().localEulerAngles().z, 45.f, 1e-2f);
    // Three more steps bring the total to 0.625 s, past the end of the blend, so High applies in
    // full.
    test::runFrames(w, 3, 0.125);
    EXPECT_NEAR(body->transform().localPosition().y, 2.f, 1e-5f);
    anim->setTrigger("Down");
    // Unlike the blended transition, whose first frame still shows the old pose, this one shows
    // the new pose in the very frame that takes it.
    w.frame(0.1);
    EXPECT_NEAR(body->transform().localPosition().y, 0.f, 1e-5f) << "a transition without a duration cuts";
}

}  // namespace
