#pragma once

/// The reward ids every rewarded-ad caller passes to the ads manager and compares when called back.
struct AdsRewardID {
    static constexpr int X3 = 1;
    static constexpr int RewardLose = 2;
    static constexpr int FreeDiamond = 3;
    static constexpr int BoosterX2Speed = 4;
    static constexpr int BoosterMagnet = 5;
    static constexpr int BoosterProtect = 6;
};
