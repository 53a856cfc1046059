/*
 * Applies hand-made events to an InputState and checks what a game would poll from it. beginFrame
 * clears the edges, mouse motion, pointer events and lifted fingers of the last frame, while held
 * keys, buttons, fingers and axis values carry over. Each apply takes effect at once, so the tests
 * can also look at the state between two events of one frame. Keys, mouse buttons and gamepad
 * buttons share one pattern: a held state, plus a down and an up edge that last for one frame.
 */
#include "engine/input/InputState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Frames = std::vector<std::vector<InputEvent>>;

// One key story told frame by frame. frames and expect run in parallel and are read with the same
// index, so a case needs exactly one string for each frame.
struct KeyCase {
    std::string name;
    // An empty inner list is a frame in which no event arrives.
    Frames frames;
    // Expected after each frame: held, down this frame, up this frame.
    std::vector<std::string> expect;  // "HDU" letters present when true, '-' otherwise
};

// Each flag has a fixed place, so "-DU" reads as not held but pressed and released within the
// frame.
std::string keyFlags(const InputState& s, Key k) {
    std::string out;
    out += s.key(k) ? 'H' : '-';
    out += s.keyDown(k) ? 'D' : '-';
    out += s.keyUp(k) ? 'U' : '-';
    return out;
}

TEST(InputState, KeyEdgesOverFrames) {
    const InputEvent down = InputEvent::keyDown(Key::E), up = InputEvent::keyUp(Key::E);
    // Edges record what happened in a frame and held records how it ended. A press and release in
    // one frame therefore gives "-DU", so a game polling once a frame still sees the tap, and a
    // release followed by a new press gives "HDU". A second down while held sets no edge.
    const std::vector<KeyCase> cases = {
        {"press, hold, release", {{down}, {}, {up}, {}}, {"HD-", "H--", "--U", "---"}},
        {"press and release in one frame", {{down, up}, {}}, {"-DU", "---"}},
        {"repeat while held is no new press", {{down}, {down}, {down, up}}, {"HD-", "H--", "--U"}},
        {"release without press", {{up}}, {"---"}},
        {"release and press again in one frame", {{down}, {up, down}}, {"HD-", "HDU"}},
        {"focus loss releases", {{down}, {{.type = InputEvent::Type::FocusLost}}, {}}, {"HD-", "--U", "---"}},
    };
    for (const KeyCase& c : cases) {
        // A fresh state for each case, since some cases end with the key still held.
        InputState s;
        for (std::size_t f = 0; f < c.frames.size(); ++f) {
            s.beginFrame();
            for (const InputEvent& e : c.frames[f]) s.apply(e);
            EXPECT_EQ(keyFlags(s, Key::E), c.expect[f]) << c.name << ", frame " << f;
            EXPECT_FALSE(s.key(Key::G) || s.keyDown(Key::G) || s.keyUp(Key::G)) << c.name;
        }
    }
}

TEST(InputState, MouseButtonsMotionAndPointerEvents) {
    InputState s;
    s.beginFrame();
    s.apply(InputEvent::mouseMove({100, 50}));
    s.apply(InputEvent::mouseMotion({3, -2}));
    s.apply(InputEvent::mouseMotion({4, 1}));
    s.apply(InputEvent::mouseDown(MouseButton::Left));
    s.apply(InputEvent::mouseDown(MouseButton::Right));
    // Motions add up within a frame: 3 + 4 = 7 and -2 + 1 = -1. The move to (100, 50) sets the
    // position and adds nothing here.
    EXPECT_EQ(s.mouseDelta(), glm::vec2(7, -1));
    EXPECT_TRUE(s.mouseButtonDown(MouseButton::Left));
    EXPECT_TRUE(s.mouseButton(MouseButton::Right));
    ASSERT_EQ(s.pointerEvents().size(), 1u);  // only the left button is a pointer
    EXPECT_EQ(s.pointerEvents()[0].phase, PointerEvent::Phase::Down);
    // A button event is given no position, so the pointer event takes it from the last mouse move.
    EXPECT_EQ(s.pointerEvents()[0].position, glm::vec2(100, 50));

    s.beginFrame();
    EXPECT_EQ(s.mouseDelta(), glm::vec2(0, 0));
    EXPECT_TRUE(s.pointerEvents().empty());
    s.apply(InputEvent::mouseMove({120, 60}));  // a drag
    s.apply(InputEvent::mouseUp(MouseButton::Left));
    // A move makes a pointer event only while the left button is held: the move before the press
    // in the first frame made none.
    ASSERT_EQ(s.pointerEvents().size(), 2u);
    EXPECT_EQ(s.pointerEvents()[0].phase, PointerEvent::Phase::Move);
    EXPECT_EQ(s.pointerEvents()[1].phase, PointerEvent::Phase::Up);
    EXPECT_EQ(s.pointerEvents()[1].position, glm::vec2(120, 60));
    EXPECT_TRUE(s.mouseButtonUp(MouseButton::Left));
    EXPECT_FALSE(s.mouseButton(MouseButton::Left));
    EXPECT_TRUE(s.mouseButton(MouseButton::Right));
}

TEST(InputState, SeveralFingersKeepTheirPhases) {
    InputState s;
    s.beginFrame();
    s.apply(InputEvent::touch(InputEvent::Type::TouchDown, 0, {10, 10}));
    s.apply(InputEvent::touch(InputEvent::Type::TouchDown, 1, {500, 300}));
    ASSERT_EQ(s.touches().size(), 2u);
    // touch(1) looks a finger up by its id, not by its place in the list.
    EXPECT_EQ(s.touch(1)->phase, TouchPhase::Began);

    s.beginFrame();
    s.apply(InputEvent::touch(InputEvent::Type::TouchMove, 0, {15, 12}));
    EXPECT_EQ(s.touch(0)->phase, TouchPhase::Moved);
    // The way moved since the last position: (15, 12) - (10, 10).
    EXPECT_EQ(s.touch(0)->delta, glm::vec2(5, 2));
    // Finger 1 had no event in this frame, so beginFrame has turned its Began into Stationary.
    EXPECT_EQ(s.touch(1)->phase, TouchPhase::Stationary);
    s.apply(InputEvent::touch(InputEvent::Type::TouchUp, 1, {500, 300}));
    EXPECT_EQ(s.touch(1)->phase, TouchPhase::Ended);  // seen for the frame it was lifted in

    s.beginFrame();
    EXPECT_EQ(s.touch(1), nullptr);
    ASSERT_NE(s.touch(0), nullptr);
    // A second down for a finger already down is ignored; a move for an unknown finger too.
    s.apply(InputEvent::touch(InputEvent::Type::TouchDown, 0, {99, 99}));
    s.apply(InputEvent::touch(InputEvent::Type::TouchMove, 7, {1, 1}));
    EXPECT_EQ(s.touch(0)->position, glm::vec2(15, 12));
    EXPECT_EQ(s.touch(7), nullptr);
    // The two ignored events must not leak into the pointer events either.
    EXPECT_TRUE(s.pointerEvents().empty());

    // Tap within one frame: down and up both reach the pointer events, in order.
    s.beginFrame();
    s.apply(InputEvent::touch(InputEvent::Type::TouchDown, 2, {40, 40}));
    s.apply(InputEvent::touch(InputEvent::Type::TouchUp, 2, {40, 40}));
    ASSERT_EQ(s.pointerEvents().size(), 2u);
    // For touches the pointer number is the finger's id. Finger 0 is still down but adds nothing,
    // as it had no event in this frame.
    EXPECT_EQ(s.pointerEvents()[0].pointer, 2);
    EXPECT_EQ(s.pointerEvents()[0].phase, PointerEvent::Phase::Down);
    EXPECT_EQ(s.pointerEvents()[1].phase, PointerEvent::Phase::Up);
}

TEST(InputState, GamepadAxesClampAndButtonsHaveEdges) {
    InputState s;
    s.beginFrame();
    s.apply(InputEvent::gamepadAxis(GamepadAxis::LeftX, 1.7f));
    s.apply(InputEvent::gamepadAxis(GamepadAxis::RightY, -0.25f));
    s.apply(InputEvent::gamepadButton(GamepadButton::A, true));
    EXPECT_FLOAT_EQ(s.gamepadAxis(GamepadAxis::LeftX), 1.0f);
    EXPECT_FLOAT_EQ(s.gamepadAxis(GamepadAxis::RightY), -0.25f);
    EXPECT_TRUE(s.gamepadButtonDown(GamepadButton::A));
    s.beginFrame();
    EXPECT_TRUE(s.gamepadButton(GamepadButton::A));
    EXPECT_FALSE(s.gamepadButtonDown(GamepadButton::A));
    EXPECT_FLOAT_EQ(s.gamepadAxis(GamepadAxis::LeftX), 1.0f);  // axes hold their value
    // releaseAll works inside the current frame: the up edge can be seen at once, without another
    // beginFrame, and the axes go back to 0.
    s.releaseAll();
    EXPECT_TRUE(s.gamepadButtonUp(GamepadButton::A));
    EXPECT_FLOAT_EQ(s.gamepadAxis(GamepadAxis::LeftX), 0.0f);
}

TEST(InputState, ControllersComeAndGoAndTheLastOneLetsGoOfWhatItHeld) {
    InputState s;
    s.beginFrame();
    s.apply(InputEvent::gamepadConnection(true));
    s.apply(InputEvent::gamepadConnection(true));
    // Connections are counted, so two connects mean two controllers, although the events carry no
    // id.
    EXPECT_EQ(s.gamepads(), 2);
    EXPECT_TRUE(s.gamepadConnected());
    s.apply(InputEvent::gamepadAxis(GamepadAxis::TriggerRight, 0.8f));
    s.apply(InputEvent::gamepadButton(GamepadButton::X, true));
    s.beginFrame();
    // gamepadConnected is an edge that lasts one frame; gamepads() tells whether a controller is
    // present.
    EXPECT_FALSE(s.gamepadConnected());
    // The value the axis had when the last frame ended.
    EXPECT_FLOAT_EQ(s.gamepadAxisBefore(GamepadAxis::TriggerRight), 0.8f);
    s.apply(InputEvent::gamepadConnection(false));
    EXPECT_TRUE(s.gamepadDisconnected());
    // Button events do not say which controller sent them, so what is held is let go only when the
    // count falls from 1 to 0.
    EXPECT_TRUE(s.gamepadButton(GamepadButton::X)) << "another controller is still there";
    s.beginFrame();
    s.apply(InputEvent::gamepadConnection(false));
    EXPECT_EQ(s.gamepads(), 0);
    EXPECT_FALSE(s.gamepadButton(GamepadButton::X));
    EXPECT_TRUE(s.gamepadButtonUp(GamepadButton::X));
    EXPECT_FLOAT_EQ(s.gamepadAxis(GamepadAxis::TriggerRight), 0.0f);
    s.apply(InputEvent::gamepadConnection(false));
    EXPECT_EQ(s.gamepads(), 0) << "never below none";
}

TEST(InputState, TheLastDeviceIsTheOneLastPressedOrPushed) {
    struct Case {
        const char* what;
        InputEvent event;
        InputDevice after;
    };
    // Stands for a press made by the game itself, which must not change the last device.
    InputEvent synthetic = InputEvent::keyDown(Key::Escape);
    synthetic.synthetic = true;
    // The order of the rows matters, because one state runs through them all. A row that must
    // change nothing expects the device of the row before: the stick at 0.1 and the synthetic key
    // both leave the finger's Pointer in place. A push counts by its size, so -0.6 is enough.
    const Case cases[] = {
        {"a button", InputEvent::gamepadButton(GamepadButton::A, true), InputDevice::Gamepad},
        {"a key", InputEvent::keyDown(Key::W), InputDevice::Keyboard},
        {"a stick pushed", InputEvent::gamepadAxis(GamepadAxis::LeftX, -0.6f), InputDevice::Gamepad},
        {"a finger", InputEvent::touch(InputEvent::Type::TouchDown, 0, {5, 5}), InputDevice::Pointer},
        {"a stick resting off centre", InputEvent::gamepadAxis(GamepadAxis::LeftY, 0.1f),
         InputDevice::Pointer},
        {"a key the game pressed itself", synthetic, InputDevice::Pointer},
        {"the mouse", InputEvent::mouseDown(MouseButton::Left), InputDevice::Pointer},
    };
    InputState s;
    EXPECT_EQ(s.lastDevice(), InputDevice::None);
    for (const Case& c : cases) {
        s.beginFrame();
        s.apply(c.event);
        EXPECT_EQ(s.lastDevice(), c.after) << c.what;
    }
}

}  // namespace
}  // namespace engine
