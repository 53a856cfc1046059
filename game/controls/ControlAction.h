#pragma once
#include <array>
#include <string_view>

/// What the player can do in a run, each with its own keys and controller buttons.
enum class ControlAction {
    MoveForward,
    MoveBack,
    MoveLeft,
    MoveRight,
    LookUp,
    LookDown,
    LookLeft,
    LookRight,
    Attack,
    Grenade,
    SwitchWeapon,
    Pause,
    BoosterSpeed,
    BoosterMagnet,
    BoosterShield,
    HideHud,
    Count
};

inline constexpr std::size_t kControlActionCount = static_cast<std::size_t>(ControlAction::Count);

/// Every action, in the order the controls page lists them.
const std::array<ControlAction, kControlActionCount>& AllControlActions();
/// The name the settings store keeps it under ("Attack").
std::string_view ControlActionName(ControlAction a);
/// Count when unknown.
ControlAction ControlActionFromName(std::string_view name);
/// The row's label on the controls page ("SWITCH WEAPON").
std::string_view ControlActionLabel(ControlAction a);
