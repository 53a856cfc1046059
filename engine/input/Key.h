#pragma once

#include <cstdint>
#include <string_view>

namespace engine {

/// Keyboard keys by their position on a US layout (what the game binds, not what the key types).
enum class Key : std::uint8_t {
    Unknown,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Escape,
    Space,
    Enter,
    Tab,
    Backspace,
    LeftShift,
    RightShift,
    LeftCtrl,
    RightCtrl,
    LeftAlt,
    RightAlt,
    Up,
    Down,
    Left,
    Right,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

enum class MouseButton : std::uint8_t { Left, Middle, Right, Count };

enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

enum class GamepadButton : std::uint8_t {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    LeftStick,
    RightStick,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight,
    Count
};

/// Names as written in input scripts ("E", "Escape", "Space", "Up", "F11", "7"); case-insensitive.
Key keyFromName(std::string_view name);
std::string_view keyName(Key key);
/// "left", "middle", "right"; Count when unknown.
MouseButton mouseButtonFromName(std::string_view name);
/// "leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"; Count when unknown.
GamepadAxis gamepadAxisFromName(std::string_view name);
/// "a", "b", "x", "y", "back", "start", "leftshoulder", ..., "dpadup"; Count when unknown.
GamepadButton gamepadButtonFromName(std::string_view name);

}  // namespace engine
