/*
 * Checks event names, turns parameters into JSON text and appends the events to an EventStore. The
 * dependency check has to succeed first, because it creates store_, and without that logging
 * fails. The logEvent overloads differ only in how they build the JSON; they meet in store(),
 * which makes the shared checks and writes.
 */
#include "sdk/analytics/LocalAnalytics.h"

#include <fmt/format.h>

#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace sdk::analytics {

bool LocalAnalytics::isValidName(std::string_view name) {
    // The cast matters: std::isalpha is undefined for a negative char, which a non-ASCII byte can
    // be.
    if (name.empty() || name.size() > 40 || !std::isalpha(static_cast<unsigned char>(name.front())))
        return false;
    for (unsigned char c : name)
        if (!std::isalnum(c) && c != '_') return false;
    return true;
}

void LocalAnalytics::checkAndFixDependencies(std::function<void(DependencyStatus)> onMainThread) {
    const Answer a = runtime_.answers().next(Request::AnalyticsCheck);
    if (a.outcome == Outcome::Never) return;
    runtime_.deliverAfter(a.latency, lifetime_.guard([this, outcome = a.outcome,
                                                      onMainThread = std::move(onMainThread)] {
        DependencyStatus status = DependencyStatus::Available;
        if (outcome != Outcome::Ok) {
            status = DependencyStatus::UnavailableMissing;
        } else if (!store_) {
            // Runs until one check has succeeded. A failure leaves store_ empty, so the next check
            // tries again; later checks report Available without opening anything.
            engine::Result<Database*> db = runtime_.database();
            // An opening error is turned into a Status, so that both kinds of failure end in the
            // one branch below.
            auto table = db ? EventStore(*db.value()).ensureTable() : engine::Status::failure(db.error());
            if (table) {
                store_ = std::make_unique<EventStore>(*db.value());
            } else {
                engine::log::warn("[LocalAnalytics] the events table cannot be opened: {}", table.error());
                status = DependencyStatus::UnavailableOther;
            }
        }
        if (onMainThread) onMainThread(status);
    }));
}

engine::Status LocalAnalytics::store(std::string_view name, const std::string& paramsJson) {
    if (!store_) return engine::Status::failure("analytics is not started");
    // Tested before the collection switch, so a bad name is reported even while collection is off.
    if (!isValidName(name)) return engine::Status::failure(fmt::format("invalid event name '{}'", name));
    if (!collectionEnabled_) return {};  // accepted, but collection is off
    return store_->append(runtime_.wallNowText(), std::string(name), paramsJson);
}

engine::Status LocalAnalytics::logEvent(std::string_view name) {
    return store(name, "{}");
}

engine::Status LocalAnalytics::logEvent(std::string_view name, std::string_view parameter, int64_t value) {
    if (!isValidName(parameter))
        return engine::Status::failure(
            fmt::format("invalid parameter name '{}' of event '{}'", parameter, name));
    nlohmann::ordered_json params;
    params[std::string(parameter)] = value;
    return store(name, params.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

engine::Status LocalAnalytics::logEvent(std::string_view name, const std::vector<Parameter>& parameters) {
    if (parameters.size() > 25)
        return engine::Status::failure(
            fmt::format("event '{}' has {} parameters, at most 25", name, parameters.size()));
    // Starts as an object, so an empty list is stored as "{}" and not as "null".
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : parameters) {
        if (!isValidName(p.name))
            return engine::Status::failure(
                fmt::format("invalid parameter name '{}' of event '{}'", p.name, name));
        // A repeated name keeps its first position but takes the last value. The limit above
        // counts it each time.
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    // Invalid UTF-8 in a text value is replaced; the default error handler would throw.
    return store(name, params.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

}  // namespace sdk::analytics
