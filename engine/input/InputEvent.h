#pragma once

#include <glm/glm.hpp>

#include "engine/input/Key.h"

namespace engine {

/// One change of input, from the platform's event queue or from an input script. Positions are
/// window pixels, origin top-left.
struct InputEvent {
    enum class Type {
        KeyDown,
        KeyUp,
        MouseMove,    ///< pointer to `position`
        MouseMotion,  ///< relative motion by `delta` (also in relative mouse mode)
        MouseDown,
        MouseUp,
        MouseWheel,  ///< `delta.y` notches, positive away from the user
        TouchDown,
        TouchMove,
        TouchUp,
        GamepadAxisMove,
        GamepadButtonDown,
        GamepadButtonUp,
        GamepadConnected,     ///< a controller was plugged in or paired
        GamepadDisconnected,  ///< a controller went away; with none left, its sticks and buttons let go
        FocusLost,            ///< releases everything held, as the window no longer hears the releases
    };

    Type type = Type::KeyDown;
    Key key = Key::Unknown;
    MouseButton button = MouseButton::Left;
    int finger = 0;
    glm::vec2 position{0.0f};
    glm::vec2 delta{0.0f};
    GamepadAxis axis = GamepadAxis::LeftX;
    GamepadButton padButton = GamepadButton::A;
    float value = 0.0f;
    /// Made by the game in place of the player's own (a controller's back button tapping
    /// Escape): applied like any other, but it says nothing of which device is in use.
    bool synthetic = false;

    static InputEvent keyDown(Key k) {
        return make(Type::KeyDown, [&](InputEvent& e) { e.key = k; });
    }
    static InputEvent keyUp(Key k) {
        return make(Type::KeyUp, [&](InputEvent& e) { e.key = k; });
    }
    static InputEvent mouseMove(glm::vec2 p) {
        return make(Type::MouseMove, [&](InputEvent& e) { e.position = p; });
    }
    static InputEvent mouseMotion(glm::vec2 d) {
        return make(Type::MouseMotion, [&](InputEvent& e) { e.delta = d; });
    }
    static InputEvent mouseDown(MouseButton b) {
        return make(Type::MouseDown, [&](InputEvent& e) { e.button = b; });
    }
    static InputEvent mouseUp(MouseButton b) {
        return make(Type::MouseUp, [&](InputEvent& e) { e.button = b; });
    }
    static InputEvent wheel(float notches) {
        return make(Type::MouseWheel, [&](InputEvent& e) { e.delta = {0.0f, notches}; });
    }
    static InputEvent touch(Type t, int finger, glm::vec2 p) {
        return make(t, [&](InputEvent& e) {
            e.finger = finger;
            e.position = p;
        });
    }
    static InputEvent gamepadAxis(GamepadAxis a, float v) {
        return make(Type::GamepadAxisMove, [&](InputEvent& e) {
            e.axis = a;
            e.value = v;
        });
    }
    static InputEvent gamepadButton(GamepadButton b, bool down) {
        return make(down ? Type::GamepadButtonDown : Type::GamepadButtonUp,
                    [&](InputEvent& e) { e.padButton = b; });
    }

    static InputEvent gamepadConnection(bool connected) {
        return make(connected ? Type::GamepadConnected : Type::GamepadDisconnected, [](InputEvent&) {});
    }

private:
    template <typename F>
    static InputEvent make(Type t, F&& set) {
        InputEvent e;
        e.type = t;
        set(e);
        return e;
    }
};

/// Anything that feeds events into the input state at the start of a frame (the window's event
/// queue). The input script is applied after it, so a script also works beside a real window.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void pump(class InputState& state) = 0;
};

}  // namespace engine
