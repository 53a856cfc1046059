/*
 * Parses the raw bytes as JSON and passes any document that parses to `StandInConfig::fromJson`,
 * whose result is dropped.
 */
#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "fuzz/FuzzTargets.h"
#include "sdk/core/StandInConfig.h"

int fuzzAdsConfig(const uint8_t* data, size_t size) {
    const auto parsed =
        engine::parseJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
    if (!parsed) return 0;
    const nlohmann::json& doc = parsed.value();
    (void)sdk::StandInConfig::fromJson(doc, "fuzz.json");
    return 0;
}
