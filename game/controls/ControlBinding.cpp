/*
 * Reads one key or controller input as an amount or as a held, pressed or released state, and
 * converts it to and from text. Every reader takes the same path: keys first, then an unset pad
 * input, then buttons, and last the analogue inputs. Triggers and stick directions go through
 * travel(), which turns an axis into a one-way amount that is compared with kPressed. The text
 * side rests on kPadNames, indexed by PadInput.
 */
#include "game/controls/ControlBinding.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/input/InputState.h"

using engine::GamepadAxis;
using engine::GamepadButton;

namespace {

// The id goes into stored bindings, the label onto the controls page.
struct PadNames {
    std::string_view id, label;
};

// Rows must follow PadInput, because FromId casts the row index back to it. Changing an id makes
// bindings already stored under it unreadable.
constexpr std::array<PadNames, static_cast<std::size_t>(PadInput::Count)> kPadNames = {{
    {"a", "A"},
    {"b", "B"},
    {"x", "X"},
    {"y", "Y"},
    {"back", "BACK"},
    {"start", "START"},
    {"leftshoulder", "LB"},
    {"rightshoulder", "RB"},
    {"leftstick", "L3"},
    {"rightstick", "R3"},
    {"dpadup", "DPAD UP"},
    {"dpaddown", "DPAD DOWN"},
    {"dpadleft", "DPAD LEFT"},
    {"dpadright", "DPAD RIGHT"},
    {"lefttrigger", "LT"},
    {"righttrigger", "RT"},
    {"leftstickup", "LS UP"},
    {"leftstickdown", "LS DOWN"},
    {"leftstickleft", "LS LEFT"},
    {"leftstickright", "LS RIGHT"},
    {"rightstickup", "RS UP"},
    {"rightstickdown", "RS DOWN"},
    {"rightstickleft", "RS LEFT"},
    {"rightstickright", "RS RIGHT"},
}};

/// The controller's buttons come first in PadInput, in the engine's order.
constexpr bool sameButton(PadInput p, GamepadButton b) {
    return static_cast<int>(p) == static_cast<int>(b);
}
// The last test pins the first trigger to the engine's button count, so isButton() and button()
// can work by plain comparison and cast.
static_assert(sameButton(PadInput::A, GamepadButton::A) && sameButton(PadInput::B, GamepadButton::B) &&
                  sameButton(PadInput::X, GamepadButton::X) && sameButton(PadInput::Y, GamepadButton::Y) &&
                  sameButton(PadInput::Back, GamepadButton::Back) &&
                  sameButton(PadInput::Start, GamepadButton::Start) &&
                  sameButton(PadInput::LeftShoulder, GamepadButton::LeftShoulder) &&
                  sameButton(PadInput::RightShoulder, GamepadButton::RightShoulder) &&
                  sameButton(PadInput::LeftStick, GamepadButton::LeftStick) &&
                  sameButton(PadInput::RightStick, GamepadButton::RightStick) &&
                  sameButton(PadInput::DpadUp, GamepadButton::DpadUp) &&
                  sameButton(PadInput::DpadDown, GamepadButton::DpadDown) &&
                  sameButton(PadInput::DpadLeft, GamepadButton::DpadLeft) &&
                  sameButton(PadInput::DpadRight, GamepadButton::DpadRight) &&
                  sameButton(PadInput::LeftTrigger, GamepadButton::Count),
              "PadInput's buttons must stand in the engine's order, before the triggers and sticks");

// Count also fails this test, as it lies beyond the triggers and sticks.
bool isButton(PadInput p) {
    return static_cast<int>(p) < static_cast<int>(GamepadButton::Count);
}

GamepadButton button(PadInput p) {
    return static_cast<GamepadButton>(static_cast<int>(p));
}

/// The travel of an analogue input along its direction (0..1) from an axis reading.
float travel(PadInput p, float (*read)(const engine::InputState&, GamepadAxis),
             const engine::InputState& in) {
    // The reader is a parameter so that one mapping serves both this frame and the previous one,
    // which Down and Up compare.
    switch (p) {
        case PadInput::LeftTrigger:
            return std::max(0.0f, read(in, GamepadAxis::TriggerLeft));
        case PadInput::RightTrigger:
            return std::max(0.0f, read(in, GamepadAxis::TriggerRight));
        // Stick axes are positive right and down.
        case PadInput::LeftStickUp:
            // Up is the negative half of the axis, so the sign is flipped and the other half
            // clamped away: a reading of -0.8 gives 0.8 for up and 0 for down.
            return std::max(0.0f, -read(in, GamepadAxis::LeftY));
        case PadInput::LeftStickDown:
            return std::max(0.0f, read(in, GamepadAxis::LeftY));
        case PadInput::LeftStickLeft:
            return std::max(0.0f, -read(in, GamepadAxis::LeftX));
        case PadInput::LeftStickRight:
            return std::max(0.0f, read(in, GamepadAxis::LeftX));
        case PadInput::RightStickUp:
            return std::max(0.0f, -read(in, GamepadAxis::RightY));
        case PadInput::RightStickDown:
            return std::max(0.0f, read(in, GamepadAxis::RightY));
        case PadInput::RightStickLeft:
            return std::max(0.0f, -read(in, GamepadAxis::RightX));
        case PadInput::RightStickRight:
            return std::max(0.0f, read(in, GamepadAxis::RightX));
        // Buttons and Count have no axis.
        default:
            return 0.0f;
    }
}

float now(const engine::InputState& in, GamepadAxis a) {
    return in.gamepadAxis(a);
}
float before(const engine::InputState& in, GamepadAxis a) {
    return in.gamepadAxisBefore(a);
}

std::string upper(std::string_view s) {
    std::string out(s);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Analogue travel is returned without the threshold, so a stick at 0.3 gives 0.3 here while Held
// is still false.
float ControlBinding::Value(const engine::InputState& in) const {
    if (kind == Kind::Key) return in.key(key) ? 1.0f : 0.0f;
    if (pad == PadInput::Count) return 0.0f;
    if (isButton(pad)) return in.gamepadButton(button(pad)) ? 1.0f : 0.0f;
    return travel(pad, now, in);
}

bool ControlBinding::Held(const engine::InputState& in) const {
    if (kind == Kind::Key) return in.key(key);
    if (pad == PadInput::Count) return false;
    if (isButton(pad)) return in.gamepadButton(button(pad));
    // Strictly greater, so a reading of exactly 0.5 is not held.
    return travel(pad, now, in) > kPressed;
}

bool ControlBinding::Down(const engine::InputState& in) const {
    if (kind == Kind::Key) return in.keyDown(key);
    if (pad == PadInput::Count) return false;
    if (isButton(pad)) return in.gamepadButtonDown(button(pad));
    // Pressed only on the frame that crosses the threshold: 0.4 then 0.6 counts, 0.6 then 0.8 does
    // not.
    return travel(pad, before, in) <= kPressed && travel(pad, now, in) > kPressed;
}

bool ControlBinding::Up(const engine::InputState& in) const {
    if (kind == Kind::Key) return in.keyUp(key);
    if (pad == PadInput::Count) return false;
    if (isButton(pad)) return in.gamepadButtonUp(button(pad));
    // The mirror of Down with the same boundary, so one crossing cannot count as both a press and
    // a release.
    return travel(pad, before, in) > kPressed && travel(pad, now, in) <= kPressed;
}

std::string ControlBinding::Id() const {
    if (kind == Kind::Key) return "key:" + std::string(engine::keyName(key));
    const auto i = static_cast<std::size_t>(pad);
    // An unset pad input becomes "pad:?", which FromId turns into no binding.
    return i < kPadNames.size() ? "pad:" + std::string(kPadNames[i].id) : "pad:?";
}

std::optional<ControlBinding> ControlBinding::FromId(std::string_view id) {
    if (id.starts_with("key:")) {
        const engine::Key k = engine::keyFromName(id.substr(4));
        // Both sentinel values are refused, so a key name the engine does not know never becomes a
        // binding.
        if (k == engine::Key::Unknown || k == engine::Key::Count) return std::nullopt;
        return OfKey(k);
    }
    if (id.starts_with("pad:")) {
        const std::string_view name = id.substr(4);
        for (std::size_t i = 0; i < kPadNames.size(); ++i)
            if (kPadNames[i].id == name) return OfPad(static_cast<PadInput>(i));
    }
    // Reached for an unknown prefix as well as an unknown pad name.
    return std::nullopt;
}

std::string ControlBinding::Label() const {
    // Key labels derive from the engine's key names, while pad labels come from the table.
    if (kind == Kind::Key) return upper(engine::keyName(key));
    const auto i = static_cast<std::size_t>(pad);
    return i < kPadNames.size() ? std::string(kPadNames[i].label) : "?";
}
