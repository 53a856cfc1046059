#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Result.h"
#include "sdk/core/Answers.h"

namespace sdk {

/// How the local SDKs behave: the answer mode and seed, per-request overrides, and the timings
/// of what the player sees. Read from a JSON document:
/// {"mode": "fill", "seed": 7, "answers": {"rewarded_show": "early"}, "latency": {"banner_load": 2},
///  "rewardedSeconds": 5, "interstitialSeconds": 3, "appOpenSeconds": 3, "closeButtonSeconds": 2,
///  "geography": "other", "deviceId": "..."}
struct StandInConfig {
    Mode mode = Mode::Fill;
    uint64_t seed = 1;
    std::map<Request, Outcome> outcomes;
    std::map<Request, double> latencies;
    double rewardedSeconds = 5.0;      ///< a rewarded ad must run this long to earn its reward
    double interstitialSeconds = 3.0;  ///< a headless interstitial closes after this long
    double appOpenSeconds = 3.0;
    double closeButtonSeconds = 2.0;  ///< full-screen ads offer their close button after this
    std::string geography = "other";  ///< where this device is for consent: "eea" or "other"
    std::string deviceId;             ///< hashed id of this device, matched against test devices

    /// Reads the members present in `doc` over `base`; `source` names the document in errors.
    static engine::Result<StandInConfig> fromJson(const nlohmann::json& doc, std::string_view source,
                                                  StandInConfig base);
    static engine::Result<StandInConfig> fromJson(const nlohmann::json& doc, std::string_view source) {
        return fromJson(doc, source, StandInConfig());
    }
    Answers makeAnswers() const;
};

}  // namespace sdk
