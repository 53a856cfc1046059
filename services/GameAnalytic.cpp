/*
 * Sends named events to the analytics SDK, mostly through Log, and turns a failure into a warning
 * so that callers need no error handling. Ad events sent through Log wait for Firebase start-up;
 * play and rating events, and WatchAds, go out regardless.
 */
#include "services/GameAnalytic.h"

#include <string>

#include "engine/core/Log.h"
#include "sdk/host/SdkHost.h"
#include "services/FirebaseExecute.h"

void GameAnalytic::Log(std::string_view name, bool waitsForStartUp) {
    // An early event is dropped without a warning, not queued for later.
    if (waitsForStartUp && !FirebaseExecute::isFirebaseInitialized) return;
    sdk::SdkHost* host = sdk::SdkHost::find();
    // A missing host becomes a failure too, so it ends in the same warning.
    const engine::Status s =
        host ? host->analytics().logEvent(name) : engine::Status::failure("no analytics SDK");
    if (!s) engine::log::warn("[GameAnalytic] {}: {}", name, s.error());
}

void GameAnalytic::Play(int mapId) {
    // Map 12 is logged as Play_12: the id is part of the event name, not a parameter.
    Log("Play_" + std::to_string(mapId), false);
}

void GameAnalytic::WatchAds(int id) {
    sdk::SdkHost* host = sdk::SdkHost::find();
    // Bypasses Log because it carries a parameter.
    const engine::Status s = host ? host->analytics().logEvent("WatchAds", "AdsSuccess", id)
                                  : engine::Status::failure("no analytics SDK");
    if (!s) engine::log::warn("[GameAnalytic] WatchAds: {}", s.error());
}

void GameAnalytic::RewardAds() {
    Log("i_reward", true);
}
void GameAnalytic::InterAds() {
    Log("i_inter", true);
}
void GameAnalytic::InterShowError() {
    Log("i_inter_error", true);
}
void GameAnalytic::InterRewardAds() {
    Log("i_inter_reward", true);
}
void GameAnalytic::OpenAds() {
    Log("i_open_ads", true);
}
void GameAnalytic::InterLoadError() {
    Log("i_inter_load_error", true);
}
void GameAnalytic::BannerAds() {
    Log("i_banner", true);
}

void GameAnalytic::RewardBackFillAds(int level) {
    static constexpr const char* names[] = {"i_reward_bf", "i_reward_bf_m", "i_reward_bf_ap"};
    // Keeps the index inside the three names; other levels log nothing.
    if (level < 0 || level > 2) return;
    Log(names[level], true);
}

void GameAnalytic::AdsBackFillInter() {
    Log("i_back_fill", true);
}
void GameAnalytic::AdsBackFillInter_Medium() {
    Log("i_back_fill_m", true);
}
void GameAnalytic::AdsBackFillInter_AllPrice() {
    Log("i_back_fill_ap", true);
}
void GameAnalytic::Rate5() {
    Log("rate_5", false);
}
void GameAnalytic::RateSmall() {
    Log("rate_small", false);
}
