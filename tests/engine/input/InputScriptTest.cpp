/*
 * Checks the text form of input scripts and their playback. InputScript::parse turns lines into
 * steps or stops with an error that reads name:line: reason, and InputScriptPlayer then feeds the
 * steps that are due into an InputState. The playback tests call beginFrame before each feed,
 * because beginFrame clears the edges of the frame before, and they pass the clock in seconds.
 * Steps are played strictly in the order of their lines, so one that is not due holds back those
 * below it.
 */
#include "engine/input/InputScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/input/InputState.h"
#include "tests/support/CommaLocale.h"

namespace engine {
namespace {

TEST(InputScript, RejectsBadLinesNamingTheLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"f1 key E down\nx3 key E up", "demo:2: a step starts with f<frame> or t<seconds>"},
        {"f-2 key E down", "demo:1: bad frame 'f-2'"},
        {"tsoon key E down", "demo:1: bad time 'tsoon'"},
        {"f1 key Q1 down", "demo:1: unknown key 'Q1'"},
        {"f1 key E press", "demo:1: unknown action 'press'"},
        {"f1 key E", "demo:1: missing action"},
        {"\n\n  f1 mouse move 10", "demo:3: missing y"},
        {"f1 mouse move 10 abc", "demo:1: bad y 'abc'"},
        {"f1 mouse down thumb", "demo:1: unknown mouse button 'thumb'"},
        {"f1 touch swipe 0 1 1", "demo:1: unknown touch action 'swipe'"},
        {"f1 axis wheel 0.5", "demo:1: unknown axis 'wheel'"},
        {"f1 button z down", "demo:1: unknown gamepad button 'z'"},
        {"f1 joystick a down", "demo:1: unknown device 'joystick'"},
        {"f1 pad unplug", "demo:1: unknown pad action 'unplug'"},
        {"f1 key E down now", "demo:1: unexpected 'now'"},
    };
    for (const auto& [text, expected] : cases) {
        const auto script = InputScript::parse(text, "demo");
        EXPECT_FALSE(script) << text;
        // Only the first expected.size() characters are compared, so a message may go on after the
        // part given in the table.
        EXPECT_EQ(script.error().substr(0, expected.size()), expected) << text;
    }
}

TEST(InputScript, NumbersOutsideTheirRangeAreErrorsOnTheirLine) {
    // The messages quote a number as it was written, 1e30 and not its digits. nan and inf are bad
    // numbers and not merely out of range: a NaN compares false with both limits, so a check of
    // the limits alone could let it through.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"f0 key E down\nf1 touch down 1e30 10 10", "demo:2: finger 1e30 is outside 0 to 9"},
        {"f1 touch down -1 10 10", "demo:1: finger -1 is outside 0 to 9"},
        {"f1 touch down 1.5 10 10", "demo:1: finger 1.5 is not a whole number"},
        {"f1 axis leftx 1.5", "demo:1: axis value 1.5 is outside -1 to 1"},
        {"f1 axis leftx nan", "demo:1: bad axis value 'nan'"},
        {"f1 mouse move inf 10", "demo:1: bad x 'inf'"},
        {"f1 mouse motion 0 -2e5", "demo:1: y -2e5 is outside -100000 to 100000"},
        {"f1 mouse click left 10 1e9", "demo:1: y 1e9 is outside -100000 to 100000"},
        {"f1 mouse wheel 1000", "demo:1: notches 1000 is outside -100 to 100"},
        {"tnan key E down", "demo:1: bad time 'tnan'"},
        {"tinf key E down", "demo:1: bad time 'tinf'"},
        {"f99999999999 key E down", "demo:1: bad frame 'f99999999999'"},
    };
    for (const auto& [text, expected] : cases) {
        const auto script = InputScript::parse(text, "demo");
        EXPECT_FALSE(script) << text;
        EXPECT_EQ(script.error().substr(0, expected.size()), expected) << text;
    }
    // The limits themselves are in range.
    const auto limits =
        InputScript::parse("f1 touch tap 9 -100000 100000\nf2 axis lefty -1\nf3 mouse wheel -100", "demo");
    EXPECT_TRUE(limits) << limits.error();
}

TEST(InputScript, PlaysFrameAndTimeStepsInOrder) {
    const char* text = R"(# a short run
f0   key W down
f2   key E tap        # pressed on frame 2, released on frame 3
t0.05 mouse click left 960 540
f4   key W up
t0.1 axis leftx -0.5
f5   touch tap 1 30 40
)";
    auto script = InputScript::parse(text, "demo");
    ASSERT_TRUE(script) << script.error();
    InputScriptPlayer player(*script);
    InputState s;
    // The state expected after each feed. A tap or click spans two frames: E goes down on frame 2
    // and up on frame 3, the click goes down on frame 3 and up on frame 4.
    struct Expect {
        bool wHeld, eDown, eUp, clickDown, clickUp;
    };
    // At 60 frames per second t0.05 falls on frame 3 (0.05 s), t0.1 on frame 6.
    const std::vector<Expect> frames = {
        {true, false, false, false, false},  {true, false, false, false, false},
        {true, true, false, false, false},   {true, false, true, true, false},
        {false, false, false, false, true},  {false, false, false, false, false},
        {false, false, false, false, false}, {false, false, false, false, false},
    };
    for (std::size_t f = 0; f < frames.size(); ++f) {
        s.beginFrame();
        // Dividing whole numbers gives 3 / 60.0 the same double as 0.05, and 6 / 60.0 the same as
        // 0.1. Adding up 1 / 60 instead could land just short and play a step one frame late.
        player.feed(s, double(f) / 60.0);
        const Expect& e = frames[f];
        EXPECT_EQ(s.key(Key::W), e.wHeld) << "frame " << f;
        EXPECT_EQ(s.keyDown(Key::E), e.eDown) << "frame " << f;
        EXPECT_EQ(s.keyUp(Key::E), e.eUp) << "frame " << f;
        EXPECT_EQ(s.mouseButtonDown(MouseButton::Left), e.clickDown) << "frame " << f;
        EXPECT_EQ(s.mouseButtonUp(MouseButton::Left), e.clickUp) << "frame " << f;
        if (e.clickDown) {
            EXPECT_EQ(s.mousePosition(), glm::vec2(960, 540));
        }
        if (f == 6) {
            EXPECT_NE(s.touch(1), nullptr);  // held back behind the t0.1 line
        }
    }
    EXPECT_FLOAT_EQ(s.gamepadAxis(GamepadAxis::LeftX), -0.5f);
    // Frame 7 is the last one begun, so the lifted finger is still listed. One more beginFrame
    // would drop it and touch(1) would be null.
    EXPECT_EQ(s.touch(1)->phase, TouchPhase::Ended);  // the tap's release came a frame later
    EXPECT_TRUE(player.finished());
}

TEST(InputScript, ReadsFractionsWithAPointUnderACommaLocale) {
    test::CommaLocale comma;
    // Without an active comma locale the test fails here with the reason, as the checks below
    // would prove nothing.
    ASSERT_TRUE(comma.active()) << comma.why();
    auto script = InputScript::parse("t0.25 mouse move 10.5 -3.75\nt0.5 axis leftx -0.125", "demo");
    ASSERT_TRUE(script) << script.error();
    InputScriptPlayer player(*script);
    InputState s;
    s.beginFrame();
    player.feed(s, 0.2);
    // A parser that stopped at the point would read t0.25 as 0 and play the move already at 0.2.
    EXPECT_EQ(s.mousePosition(), glm::vec2(0.0f));  // not yet: the time is a quarter second
    s.beginFrame();
    player.feed(s, 0.25);
    // These fractions are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(s.mousePosition(), glm::vec2(10.5f, -3.75f));
    s.beginFrame();
    player.feed(s, 0.5);
    EXPECT_EQ(s.gamepadAxis(GamepadAxis::LeftX), -0.125f);
    // The locale's own way of writing a fraction is no number here.
    const auto commaFraction = InputScript::parse("f1 mouse move 10,5 3", "demo");
    EXPECT_FALSE(commaFraction);
    EXPECT_EQ(commaFraction.error(), "demo:1: bad x '10,5'");
}

TEST(InputScript, LaterLineWaitsForAnEarlierOne) {
    // A time step that is not yet due holds back the frame steps after it.
    auto script = InputScript::parse("t1 key E down\nf0 key G down", "demo");
    ASSERT_TRUE(script);
    InputScriptPlayer player(*script);
    InputState s;
    s.beginFrame();
    player.feed(s, 0.0);
    EXPECT_FALSE(s.key(Key::G));
    s.beginFrame();
    // The frame step held back was not lost: it plays in the same feed as the time step before it.
    player.feed(s, 1.0);
    EXPECT_TRUE(s.key(Key::E));
    EXPECT_TRUE(s.key(Key::G));
}

TEST(InputScript, LoadNamesAMissingFile) {
    const auto missing = InputScript::load("/nonexistent/run.txt");
    EXPECT_FALSE(missing);
    // The path must appear somewhere in the error; the rest of the wording is left open.
    EXPECT_NE(missing.error().find("/nonexistent/run.txt"), std::string::npos);
}

}  // namespace
}  // namespace engine
