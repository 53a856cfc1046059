#pragma once

/// Scene-object tag names.
struct Tags {
    /// The player character; monsters, energy items and death areas react only to it.
    static constexpr const char* Player = "Player";
    static constexpr const char* Enemy = "Enemy";
};
