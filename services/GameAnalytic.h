#pragma once
#include <string_view>

/// The game's named analytics events. Most wait for the analytics start-up and are dropped before
/// it; none lets a failure reach the caller (failures go to the log).
class GameAnalytic {
public:
    /// "Play_" and the map id; sent even before start-up.
    static void Play(int mapId);
    /// "WatchAds" with "AdsSuccess" = the reward id; sent even before start-up.
    static void WatchAds(int id);
    static void RewardAds();
    static void InterAds();
    static void InterShowError();
    static void InterRewardAds();
    static void OpenAds();
    static void InterLoadError();
    static void BannerAds();
    /// 0, 1, 2: "i_reward_bf", "i_reward_bf_m", "i_reward_bf_ap"; any other level: nothing.
    static void RewardBackFillAds(int level);
    static void AdsBackFillInter();
    static void AdsBackFillInter_Medium();
    static void AdsBackFillInter_AllPrice();
    static void Rate5();
    static void RateSmall();

private:
    static void Log(std::string_view name, bool waitsForStartUp);
};
