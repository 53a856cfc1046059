#pragma once
#include <cstdint>
#include <string_view>

/// The game's enumerations, each stored as a 32-bit integer.
struct GameEnum {
    enum class ControllerType : int32_t { Mobile = 0, Keyboard = 1, BlueStack = 2 };
    enum class WeaponType : int32_t { None = 0, Grenade = 1, Gun = 2 };
    /// The names of these values are the monsters' animation state and trigger names.
    enum class EnemyAnimation : int32_t { Idle = 0, Run = 1, Attack = 2, Die = 3 };
    enum class MapType : int32_t { Chase = 0, Hunter = 1 };

    static constexpr std::string_view Name(EnemyAnimation a) {
        switch (a) {
            case EnemyAnimation::Idle:
                return "Idle";
            case EnemyAnimation::Run:
                return "Run";
            case EnemyAnimation::Attack:
                return "Attack";
            case EnemyAnimation::Die:
                return "Die";
        }
        return "Idle";
    }
};
