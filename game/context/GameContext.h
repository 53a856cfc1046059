#pragma once
#include <memory>

#include "game/context/GameEnum.h"
#include "game/saved/MapOwner.h"

/// Process-wide state that carries the player's choice from the menu into a run; never saved.
struct GameContext {
    /// The map being played and its difficulty level. Map selection stores the live saved entry
    /// here, so progress made during the run shows through it at once.
    static inline std::shared_ptr<MapOwner> CurrentMapOwner;
    static inline GameEnum::WeaponType CurrentWeaponType = GameEnum::WeaponType::None;
    /// True while the splash screen is still waiting.
    static inline bool IsSplashScreen = false;
};
