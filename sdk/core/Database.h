#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Result.h"

struct sqlite3;

namespace sdk {

/// The local SDKs' own SQLite file (beside the settings store). Every write is committed at once.
class Database {
public:
    using Value = std::variant<std::nullptr_t, int64_t, double, std::string>;
    using Row = std::vector<Value>;

    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Opens (creating the folder and file if needed) and runs `schema`.
    engine::Status open(const std::filesystem::path& file, std::string_view schema);
    bool isOpen() const { return db_ != nullptr; }
    const std::filesystem::path& path() const { return path_; }
    void close();

    /// Runs one statement with positional parameters (?1, ?2, ...).
    engine::Status execute(std::string_view sql, const std::vector<Value>& params = {});
    engine::Result<std::vector<Row>> query(std::string_view sql, const std::vector<Value>& params = {});
    /// Rows changed by the last statement.
    int64_t changes() const;

private:
    sqlite3* db_ = nullptr;
    std::filesystem::path path_;
};

/// The file the local SDKs keep in a data folder.
std::filesystem::path databaseFile(const std::filesystem::path& dataDir);

}  // namespace sdk
