/*
 * Wraps one SQLite connection and turns SQL text plus variant parameters into rows of variants.
 * open() has to succeed before query() can do anything; it also applies the caller's schema, and a
 * failure in either step leaves the object closed. execute() is query() with the rows discarded,
 * so both share one path of prepare, bind, step and read. Errors come back as failed results
 * rather than exceptions, mostly prefixed with the file path.
 */
#include "sdk/core/Database.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <system_error>

namespace sdk {
namespace {

// Finalizes the statement on each way out of query(), early failures included; sqlite3_finalize
// accepts null, so a failed prepare needs no special case.
struct Stmt {
    sqlite3_stmt* s = nullptr;
    ~Stmt() { sqlite3_finalize(s); }
};

std::string lastError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "database is not open";
}

// Picks the bind call from the type the variant holds. SQLITE_TRANSIENT makes SQLite copy the
// text, so the value need not outlive this call.
int bind(sqlite3_stmt* s, int i, const Database::Value& v) {
    return std::visit(
        [&](const auto& x) -> int {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>)
                return sqlite3_bind_null(s, i);
            else if constexpr (std::is_same_v<T, int64_t>)
                return sqlite3_bind_int64(s, i, x);
            else if constexpr (std::is_same_v<T, double>)
                return sqlite3_bind_double(s, i, x);
            else
                return sqlite3_bind_text(s, i, x.data(), static_cast<int>(x.size()), SQLITE_TRANSIENT);
        },
        v);
}

}  // namespace

std::filesystem::path databaseFile(const std::filesystem::path& dataDir) {
    return dataDir / "sdk.db";
}

Database::~Database() {
    close();
}

void Database::close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

engine::Status Database::open(const std::filesystem::path& file, std::string_view schema) {
    close();
    path_ = file;
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec)
        return engine::Status::failure(
            fmt::format("{}: cannot create folder: {}", file.string(), ec.message()));
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        // The message is built before close(), because a failed open normally still leaves a
        // handle that holds the error text and must be closed.
        auto message = fmt::format("{}: cannot open: {}", file.string(), lastError(db_));
        close();
        return engine::Status::failure(message);
    }
    sqlite3_busy_timeout(db_, 2000);
    char* err = nullptr;
    // sqlite3_exec runs all statements of the schema, whereas query() compiles only the first one
    // in its text.
    if (sqlite3_exec(db_, std::string(schema).c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        auto message = fmt::format("{}: {}", file.string(), err ? err : "schema failed");
        sqlite3_free(err);
        close();
        return engine::Status::failure(message);
    }
    return {};
}

engine::Status Database::execute(std::string_view sql, const std::vector<Value>& params) {
    auto r = query(sql, params);
    return r ? engine::Status{} : engine::Status::failure(r.error());
}

engine::Result<std::vector<Database::Row>> Database::query(std::string_view sql,
                                                           const std::vector<Value>& params) {
    using R = engine::Result<std::vector<Row>>;
    if (!db_) return R::failure("database is not open");
    Stmt st;
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &st.s, nullptr) != SQLITE_OK)
        return R::failure(fmt::format("{}: {}", path_.string(), lastError(db_)));
    // SQLite numbers parameters from 1, so params[0] fills ?1.
    for (size_t i = 0; i < params.size(); ++i)
        if (bind(st.s, static_cast<int>(i + 1), params[i]) != SQLITE_OK)
            return R::failure(fmt::format("{}: {}", path_.string(), lastError(db_)));
    std::vector<Row> rows;
    for (;;) {
        int rc = sqlite3_step(st.s);
        if (rc == SQLITE_DONE) break;
        // An error midway discards the rows already read; the caller gets either the full result
        // or a failure.
        if (rc != SQLITE_ROW) return R::failure(fmt::format("{}: {}", path_.string(), lastError(db_)));
        Row row;
        for (int c = 0; c < sqlite3_column_count(st.s); ++c) {
            switch (sqlite3_column_type(st.s, c)) {
                case SQLITE_INTEGER:
                    row.emplace_back(static_cast<int64_t>(sqlite3_column_int64(st.s, c)));
                    break;
                case SQLITE_FLOAT:
                    row.emplace_back(sqlite3_column_double(st.s, c));
                    break;
                case SQLITE_NULL:
                    row.emplace_back(nullptr);
                    break;
                default: {
                    // Text and blobs both end up as strings. The pointer is fetched before the
                    // byte count because the conversion to text can change the length, and the
                    // explicit length keeps embedded zero bytes.
                    auto p = reinterpret_cast<const char*>(sqlite3_column_text(st.s, c));
                    row.emplace_back(
                        std::string(p ? p : "", static_cast<size_t>(sqlite3_column_bytes(st.s, c))));
                }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

int64_t Database::changes() const {
    return db_ ? sqlite3_changes64(db_) : 0;
}

}  // namespace sdk
