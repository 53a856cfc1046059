/*
 * Keeps analytics events as rows of one table and reads them back as StoredEvent values. Listing
 * and clearing create the table first, so they also work on a new file. Appending does not, so
 * ensureTable must have succeeded before it. A failed database call comes back as a failed result.
 */
#include "sdk/analytics/EventStore.h"

namespace sdk::analytics {

engine::Status EventStore::ensureTable() {
    return db_.execute(
        "CREATE TABLE IF NOT EXISTS analytics_events (id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "time TEXT NOT NULL, name TEXT NOT NULL, params TEXT NOT NULL)");
}

engine::Status EventStore::append(const std::string& time, const std::string& name,
                                  const std::string& params) {
    return db_.execute("INSERT INTO analytics_events (time, name, params) VALUES (?1, ?2, ?3)",
                       {time, name, params});
}

engine::Result<std::vector<StoredEvent>> EventStore::list(const std::optional<std::string>& name) {
    using R = engine::Result<std::vector<StoredEvent>>;
    if (auto s = ensureTable(); !s) return R::failure(s.error());
    auto rows =
        name ? db_.query("SELECT id, time, name, params FROM analytics_events WHERE name = ?1 ORDER BY id",
                         {*name})
             : db_.query("SELECT id, time, name, params FROM analytics_events ORDER BY id");
    if (!rows) return R::failure(rows.error());
    std::vector<StoredEvent> out;
    // The std::get types must follow the column order of both SELECTs; a mismatch throws
    // std::bad_variant_access.
    for (const auto& row : rows.value())
        out.push_back({std::get<int64_t>(row[0]), std::get<std::string>(row[1]),
                       std::get<std::string>(row[2]), std::get<std::string>(row[3])});
    return out;
}

engine::Result<int64_t> EventStore::clear() {
    using R = engine::Result<int64_t>;
    if (auto s = ensureTable(); !s) return R::failure(s.error());
    if (auto s = db_.execute("DELETE FROM analytics_events"); !s) return R::failure(s.error());
    // The count belongs to the latest change, so no other statement may run between the DELETE and
    // this call.
    return db_.changes();
}

}  // namespace sdk::analytics
