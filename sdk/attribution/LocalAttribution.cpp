/*
 * Accepts app events and ad-revenue reports and keeps them in a table and in memory. Events need
 * init with a non-empty key and then start; ad-revenue reports need only startAdRevenue. Both
 * kinds meet in record(), which writes the row before it adds the event to sent_. Starting also
 * schedules a fixed conversion answer for the listener.
 */
#include "sdk/attribution/LocalAttribution.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/core/Redact.h"

namespace sdk::attribution {

// The list of types is ignored: even an empty one turns the add-on on.
void LocalAttribution::startAdRevenue(const std::vector<AdRevenueType>&) {
    adRevenueStarted_ = true;
}

void LocalAttribution::init(const std::string& devKey, const std::string&, Listener listener) {
    devKey_ = devKey;
    listener_ = std::move(listener);
    initialised_ = !devKey.empty();
    if (!initialised_) engine::log::error("[LocalAttribution] no developer key: attribution stays off");
}

void LocalAttribution::start() {
    // A call before init changes nothing and can be repeated later. Once started, further calls
    // return here, so the conversion data is scheduled at most once.
    if (!initialised_ || started_) return;
    started_ = true;
    engine::log::info("[LocalAttribution] started with key {}", redact(devKey_));
    // Asks only for the default latency, so no scripted answer is used up. With the built-in 0.0
    // the data comes after 1.0 second; with a set latency of 2.0, after 3.0.
    if (listener_.conversionData)
        runtime_.deliverAfter(
            runtime_.answers().defaultLatency(Request::AttributionEvent) + 1.0, lifetime_.guard([this] {
                // Tested again because init may have replaced the listener during the wait.
                if (listener_.conversionData)
                    listener_.conversionData({{"af_status", "Organic"}, {"is_first_launch", "true"}});
            }));
}

engine::Status LocalAttribution::record(SentEvent event) {
    // Without a database the event is kept in memory only, and the call still succeeds.
    if (Database* db = runtime_.database().valueOr(nullptr)) {
        if (!tableReady_) {
            const engine::Status made = db->execute(
                "CREATE TABLE IF NOT EXISTS attribution_events (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                "time TEXT NOT NULL, kind TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL)");
            if (!made)
                return engine::Status::failure(
                    fmt::format("'{}' not stored: no attribution table: {}", event.name, made.error()));
            // Set only after success, so a failed creation is tried again with the next event.
            tableReady_ = true;
        }
        nlohmann::ordered_json values = nlohmann::ordered_json::object();
        // A repeated key keeps the last value in the JSON, so an additional "currency" entry
        // replaces the report's own. The copy in sent_ keeps both.
        for (const auto& [k, v] : event.values) values[k] = v;
        const engine::Status stored =
            db->execute("INSERT INTO attribution_events (time, kind, name, params) VALUES (?1, ?2, ?3, ?4)",
                        {runtime_.wallNowText(), event.kind, event.name,
                         values.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)});
        if (!stored)
            return engine::Status::failure(fmt::format("'{}' not stored: {}", event.name, stored.error()));
    }
    // The move comes last because the insert and its error message still read the event.
    sent_.push_back(std::move(event));
    return {};
}

engine::Status LocalAttribution::sendEvent(std::string_view name, const Entries& values) {
    if (!started_)
        return engine::Status::failure(fmt::format("attribution is not started: event '{}' dropped", name));
    // Any outcome but Ok counts as a refusal, Never included, since the caller waits for a direct
    // result.
    if (runtime_.answers().next(Request::AttributionEvent).outcome != Outcome::Ok)
        return engine::Status::failure(fmt::format("the attribution server refused event '{}'", name));
    return record({"event", std::string(name), values});
}

engine::Status LocalAttribution::logAdRevenue(const AdRevenueData& data, const Entries& additional) {
    if (!adRevenueStarted_) return engine::Status::failure("the ad-revenue add-on is not started");
    Entries values = {{"monetization_network", data.monetizationNetwork},
                      {"mediation_network", std::string(mediationNetworkName(data.mediationNetwork))},
                      {"currency", data.currency},
                      {"revenue", fmt::format("{}", data.revenue)}};
    values.insert(values.end(), additional.begin(), additional.end());
    return record({"ad_revenue", "ad_revenue", std::move(values)});
}

}  // namespace sdk::attribution
