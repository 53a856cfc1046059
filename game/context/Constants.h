#pragma once

/// Scene names and reward amounts shared by the whole game.
struct Constants {
    static constexpr const char* MenuScene = "MenuScene";
    static constexpr const char* LoadingScene = "LoadingScene";
    static constexpr const char* GameScene = "GameScene";
    static constexpr const char* SplashScene = "SplashScene";
    static constexpr int DiamondRewardWin = 1;
    static constexpr int DiamondRewardLose = 1;
    static constexpr int DiamondFree = 3;
};
