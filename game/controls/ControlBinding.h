#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/input/Key.h"

namespace engine {
class InputState;
}

/// A control of a controller that an action can be bound to: its buttons, its two triggers and
/// the four directions of each stick.
enum class PadInput {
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
    LeftTrigger,
    RightTrigger,
    LeftStickUp,
    LeftStickDown,
    LeftStickLeft,
    LeftStickRight,
    RightStickUp,
    RightStickDown,
    RightStickLeft,
    RightStickRight,
    Count
};

/// One key or one controller input that sets off an action.
struct ControlBinding {
    enum class Kind { Key, Pad };
    Kind kind = Kind::Key;
    engine::Key key = engine::Key::Unknown;
    PadInput pad = PadInput::Count;

    static ControlBinding OfKey(engine::Key k) { return {Kind::Key, k, PadInput::Count}; }
    static ControlBinding OfPad(PadInput p) { return {Kind::Pad, engine::Key::Unknown, p}; }

    /// Pushed far enough to count as pressed (a trigger or a stick past half way).
    static constexpr float kPressed = 0.5f;

    /// How far it is pressed this frame, 0..1 (keys and buttons 0 or 1; a stick's direction its
    /// raw travel that way, a trigger its travel).
    float Value(const engine::InputState& in) const;
    bool Held(const engine::InputState& in) const;
    bool Down(const engine::InputState& in) const;
    bool Up(const engine::InputState& in) const;

    /// "key:E", "pad:righttrigger": how the settings store keeps it.
    std::string Id() const;
    static std::optional<ControlBinding> FromId(std::string_view id);
    /// What the controls page shows: "E", "ESCAPE", "RT", "LS UP" (the left stick pushed up).
    std::string Label() const;

    bool operator==(const ControlBinding&) const = default;
};
