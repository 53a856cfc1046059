/*
 * Converts actions to and from text through one table, indexed by the action's enum value. The
 * stored name and the visible label sit in the same row, so a label can change without touching
 * saved controls.
 */
#include "game/controls/ControlAction.h"

namespace {

struct Names {
    std::string_view name, label;
};

// Rows must follow the order of ControlAction. A row too few still compiles and leaves empty
// strings at the end.
constexpr std::array<Names, kControlActionCount> kNames = {{
    {"MoveForward", "MOVE FORWARD"},
    {"MoveBack", "MOVE BACK"},
    {"MoveLeft", "MOVE LEFT"},
    {"MoveRight", "MOVE RIGHT"},
    {"LookUp", "LOOK UP"},
    {"LookDown", "LOOK DOWN"},
    {"LookLeft", "LOOK LEFT"},
    {"LookRight", "LOOK RIGHT"},
    {"Attack", "ATTACK"},
    {"Grenade", "GRENADE"},
    {"SwitchWeapon", "SWITCH WEAPON"},
    {"Pause", "PAUSE"},
    {"BoosterSpeed", "SPEED BOOSTER"},
    {"BoosterMagnet", "MAGNET BOOSTER"},
    {"BoosterShield", "SHIELD BOOSTER"},
    {"HideHud", "HIDE HUD"},
}};

}  // namespace

const std::array<ControlAction, kControlActionCount>& AllControlActions() {
    // Built on the first call; the cast relies on the actions running from 0 without gaps.
    static const auto all = [] {
        std::array<ControlAction, kControlActionCount> a{};
        for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<ControlAction>(i);
        return a;
    }();
    return all;
}

std::string_view ControlActionName(ControlAction a) {
    const auto i = static_cast<std::size_t>(a);
    return i < kNames.size() ? kNames[i].name : std::string_view("?");
}

ControlAction ControlActionFromName(std::string_view name) {
    // The match is exact, including case.
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i].name == name) return static_cast<ControlAction>(i);
    return ControlAction::Count;
}

std::string_view ControlActionLabel(ControlAction a) {
    const auto i = static_cast<std::size_t>(a);
    return i < kNames.size() ? kNames[i].label : std::string_view("?");
}
