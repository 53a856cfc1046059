#pragma once

/// The player's currency.
struct GameData {
    /// The diamond balance; every change through `GameModels::SetMoney` keeps it at 0 or above.
    int Money = 0;
    bool operator==(const GameData&) const = default;
};
