/*
 * Translates between the names in input scripts and the input enums. Each table is indexed by enum
 * value, so a name's position is its meaning: lookup() finds the position and casts it to the
 * enum, and keyName() goes the other way.
 */
#include "engine/input/Key.h"

#include <array>
#include <cctype>
#include <string>

namespace engine {
namespace {

// The order must match Key exactly: "0" sits at index 27, after Unknown and 26 letters, and
// Key::Num0 is 27 too. A key added to the enum needs its name at the same place here.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count)> kKeyNames = {
    "Unknown", "A",         "B",         "C",          "D",        "E",         "F",       "G",
    "H",       "I",         "J",         "K",          "L",        "M",         "N",       "O",
    "P",       "Q",         "R",         "S",          "T",        "U",         "V",       "W",
    "X",       "Y",         "Z",         "0",          "1",        "2",         "3",       "4",
    "5",       "6",         "7",         "8",          "9",        "Escape",    "Space",   "Enter",
    "Tab",     "Backspace", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl", "LeftAlt", "RightAlt",
    "Up",      "Down",      "Left",      "Right",      "F1",       "F2",        "F3",      "F4",
    "F5",      "F6",        "F7",        "F8",         "F9",       "F10",       "F11",     "F12"};

constexpr std::array<std::string_view, 3> kMouseNames = {"left", "middle", "right"};
constexpr std::array<std::string_view, 6> kAxisNames = {"leftx",  "lefty",       "rightx",
                                                        "righty", "lefttrigger", "righttrigger"};
constexpr std::array<std::string_view, 14> kButtonNames = {
    "a",         "b",          "x",      "y",        "back",     "start",    "leftshoulder", "rightshoulder",
    "leftstick", "rightstick", "dpadup", "dpaddown", "dpadleft", "dpadright"};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The cast matters because std::tolower is undefined for negative values, which a plain
        // char above 127 can be.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// The search starts at `first`, which lets the keys skip their "Unknown" entry, and `none` comes
// back when nothing matches.
template <typename E, std::size_t N>
E lookup(const std::array<std::string_view, N>& names, std::string_view name, std::size_t first, E none) {
    for (std::size_t i = first; i < N; ++i) {
        if (equalsIgnoreCase(names[i], name)) return static_cast<E>(i);
    }
    return none;
}

}  // namespace

Key keyFromName(std::string_view name) {
    // Aliases are tested apart because the table has room for one spelling per key; keyName()
    // therefore gives "Escape" for a key read as "Esc".
    if (equalsIgnoreCase(name, "Esc")) return Key::Escape;
    if (equalsIgnoreCase(name, "Return")) return Key::Enter;
    return lookup(kKeyNames, name, 1, Key::Unknown);
}

std::string_view keyName(Key key) {
    auto i = static_cast<std::size_t>(key);
    // The bound also covers Key::Count, which has no name in the table.
    return i < kKeyNames.size() ? kKeyNames[i] : "Unknown";
}

MouseButton mouseButtonFromName(std::string_view name) {
    return lookup(kMouseNames, name, 0, MouseButton::Count);
}

GamepadAxis gamepadAxisFromName(std::string_view name) {
    return lookup(kAxisNames, name, 0, GamepadAxis::Count);
}

GamepadButton gamepadButtonFromName(std::string_view name) {
    return lookup(kButtonNames, name, 0, GamepadButton::Count);
}

}  // namespace engine
