#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "sdk/core/Database.h"

namespace sdk::analytics {

struct StoredEvent {
    int64_t id = 0;
    std::string time;  ///< ISO 8601, UTC
    std::string name;
    std::string params;  ///< a JSON object, parameters in the order they were given
};

/// The analytics events table of the SDKs' file.
class EventStore {
public:
    explicit EventStore(Database& db) : db_(db) {}

    engine::Status ensureTable();
    engine::Status append(const std::string& time, const std::string& name, const std::string& paramsJson);
    /// Oldest first; only events named `name` when it is given.
    engine::Result<std::vector<StoredEvent>> list(const std::optional<std::string>& name = std::nullopt);
    /// Returns how many events were removed.
    engine::Result<int64_t> clear();

private:
    Database& db_;
};

}  // namespace sdk::analytics
