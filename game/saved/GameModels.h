#pragma once
#include <memory>

#include "game/saved/GameData.h"

/// The diamond balance of the saved record.
class GameModels {
public:
    /// The live `GameData` of the saved record (null before it is loaded).
    static std::shared_ptr<::GameData> GetData();
    /// Adds `money` (negative to spend), keeps the balance between 0 and the largest int, and saves.
    static void SetMoney(int money);
    static bool IsEnoughMoney(int money);
};
