#include <nlohmann/json.hpp>

#include "fuzz/FuzzTargets.h"
#include "sdk/core/StandInConfig.h"

int fuzzAdsConfig(const uint8_t* data, size_t size) {
    const auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    (void)sdk::StandInConfig::fromJson(doc, "fuzz.json");
    return 0;
}
