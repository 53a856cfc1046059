#pragma once
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Keys to integers or texts that survive launches, on SQLite, one file per profile. Every write
/// is committed before it returns; several processes may use the same file.
class SettingsStore {
public:
    using Value = std::variant<long long, std::string>;

    /// Opens (or creates) the store. A file that is not a database, or is damaged, is moved aside
    /// with a timestamped name and a fresh store is made, with one log line.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file);
    /// The store of a profile under `dataDir` ("<dataDir>/<profile>.db").
    static std::unique_ptr<SettingsStore> openProfile(const std::filesystem::path& dataDir,
                                                      std::string_view profile = "player");
    /// $XDG_DATA_HOME/nightrun, else ~/.local/share/nightrun; on Android the app's internal
    /// storage folder.
    static std::filesystem::path defaultDataDir();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const std::filesystem::path& file() const { return file_; }

    bool hasKey(std::string_view key) const;
    std::optional<Value> get(std::string_view key) const;
    /// The integer under `key`; `fallback` when absent or a text.
    int getInt(std::string_view key, int fallback = 0) const;
    /// The text under `key`; `fallback` when absent or an integer.
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    bool setInt(std::string_view key, long long value);
    bool setString(std::string_view key, std::string_view value);
    bool deleteKey(std::string_view key);
    bool deleteAll();
    std::vector<std::string> keys() const;

private:
    SettingsStore(sqlite3* db, std::filesystem::path file) : db_(db), file_(std::move(file)) {}
    bool exec(const char* sql) const;
    /// The store's frequent statements stay prepared (reading a switch is on hot paths).
    sqlite3_stmt* statement(int id) const;
    sqlite3* db_;
    mutable std::array<sqlite3_stmt*, 4> statements_{};
    std::filesystem::path file_;
};

}  // namespace engine
