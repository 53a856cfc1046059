#include "engine/core/SettingsStore.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#endif

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <ctime>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT)";

/// A prepared statement that finalises itself.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    /// Borrows a statement the store keeps prepared; it is reset for the next use afterwards.
    explicit Stmt(sqlite3_stmt* kept) : s_(kept), kept_(true) {}
    ~Stmt() {
        if (kept_) {
            sqlite3_reset(s_);
            sqlite3_clear_bindings(s_);
        } else {
            sqlite3_finalize(s_);
        }
    }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    explicit operator bool() const { return s_ != nullptr; }
    sqlite3_stmt* get() const { return s_; }
    void bind(int i, std::string_view text) {
        sqlite3_bind_text(s_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void bind(int i, long long v) { sqlite3_bind_int64(s_, i, v); }

private:
    sqlite3_stmt* s_ = nullptr;
    bool kept_ = false;
};

constexpr const char* kStatements[] = {
    "SELECT int_value, text_value FROM prefs WHERE key = ?1",
    "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, ?2, NULL) "
    "ON CONFLICT(key) DO UPDATE SET int_value = excluded.int_value, text_value = NULL",
    "INSERT INTO prefs(key, int_value, text_value) VALUES(?1, NULL, ?2) "
    "ON CONFLICT(key) DO UPDATE SET int_value = NULL, text_value = excluded.text_value",
    "DELETE FROM prefs WHERE key = ?1",
};
enum StatementId { kGet, kSetInt, kSetText, kDelete };

std::string timestamp() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

/// Opens the file and checks that it is a sound store; null on any fault.
sqlite3* openChecked(const fs::path& file, std::string& why) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        why = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    char* err = nullptr;
    auto run = [&](const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
        why = err ? err : sqlite3_errmsg(db);
        sqlite3_free(err);
        err = nullptr;
        return false;
    };
    bool ok = run("PRAGMA journal_mode=WAL") && run("PRAGMA synchronous=FULL");
    if (ok) {
        Stmt check(db, "PRAGMA quick_check");
        if (!check || sqlite3_step(check.get()) != SQLITE_ROW) {
            why = sqlite3_errmsg(db);
            ok = false;
        } else {
            const auto* res = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
            if (!res || std::string_view(res) != "ok") {
                why = res ? res : "integrity check failed";
                ok = false;
            }
        }
    }
    ok = ok && run(kSchema);
    if (ok) {
        Stmt probe(db, "SELECT key, int_value, text_value FROM prefs LIMIT 1");
        if (!probe) {
            why = sqlite3_errmsg(db);
            ok = false;
        }
    }
    if (!ok) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

}  // namespace

fs::path SettingsStore::defaultDataDir() {
#ifdef __ANDROID__
    // The app's own private folder; the desktop folders below do not exist on a phone.
    if (const char* internal = SDL_AndroidGetInternalStoragePath(); internal && *internal)
        return fs::path(internal);
#endif
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return fs::path(x) / "nightrun";
    if (const char* h = std::getenv("HOME"); h && *h) return fs::path(h) / ".local/share/nightrun";
    return fs::path(".nightrun");
}

std::unique_ptr<SettingsStore> SettingsStore::openProfile(const fs::path& dataDir, std::string_view profile) {
    return open(dataDir / (std::string(profile) + ".db"));
}

std::unique_ptr<SettingsStore> SettingsStore::open(const fs::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    std::string why;
    sqlite3* db = openChecked(file, why);
    if (!db) {
        if (!fs::exists(file, ec)) {
            log::error("settings store {} cannot be created: {}", file.string(), why);
            return nullptr;
        }
        // Keep the damaged file (and its journal) for inspection; never overwrite it.
        fs::path aside = file.string() + ".corrupt-" + timestamp();
        for (int n = 1; fs::exists(aside, ec); ++n)
            aside = file.string() + ".corrupt-" + timestamp() + "-" + std::to_string(n);
        fs::rename(file, aside, ec);
        for (const char* suffix : {"-wal", "-shm"}) {
            fs::path side = file.string() + suffix;
            if (fs::exists(side, ec)) fs::rename(side, aside.string() + suffix, ec);
        }
        log::error("settings store {} was damaged ({}); kept it as {} and started a fresh one", file.string(),
                   why, aside.string());
        db = openChecked(file, why);
        if (!db) {
            log::error("settings store {} cannot be created: {}", file.string(), why);
            return nullptr;
        }
    }
    return std::unique_ptr<SettingsStore>(new SettingsStore(db, file));
}

SettingsStore::~SettingsStore() {
    for (sqlite3_stmt* st : statements_) sqlite3_finalize(st);
    sqlite3_close(db_);
}

sqlite3_stmt* SettingsStore::statement(int id) const {
    sqlite3_stmt*& st = statements_[static_cast<size_t>(id)];
    if (!st) sqlite3_prepare_v2(db_, kStatements[id], -1, &st, nullptr);
    return st;
}

bool SettingsStore::exec(const char* sql) const {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) == SQLITE_OK) return true;
    log::error("settings store {}: {}", file_.string(), err ? err : "error");
    sqlite3_free(err);
    return false;
}

std::optional<SettingsStore::Value> SettingsStore::get(std::string_view key) const {
    Stmt s(statement(kGet));
    if (!s) return std::nullopt;
    s.bind(1, key);
    if (sqlite3_step(s.get()) != SQLITE_ROW) return std::nullopt;
    if (sqlite3_column_type(s.get(), 0) != SQLITE_NULL) return Value(sqlite3_column_int64(s.get(), 0));
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
    const int n = sqlite3_column_bytes(s.get(), 1);
    return Value(std::string(t ? t : "", static_cast<size_t>(n)));
}

bool SettingsStore::hasKey(std::string_view key) const {
    return get(key).has_value();
}

int SettingsStore::getInt(std::string_view key, int fallback) const {
    auto v = get(key);
    if (!v || !std::holds_alternative<long long>(*v)) return fallback;
    return static_cast<int>(std::get<long long>(*v));
}

std::string SettingsStore::getString(std::string_view key, std::string_view fallback) const {
    auto v = get(key);
    if (!v || !std::holds_alternative<std::string>(*v)) return std::string(fallback);
    return std::get<std::string>(*v);
}

bool SettingsStore::setInt(std::string_view key, long long value) {
    Stmt s(statement(kSetInt));
    if (!s) return false;
    s.bind(1, key);
    s.bind(2, value);
    if (sqlite3_step(s.get()) == SQLITE_DONE) return true;
    log::error("settings store {}: writing '{}' failed: {}", file_.string(), key, sqlite3_errmsg(db_));
    return false;
}

bool SettingsStore::setString(std::string_view key, std::string_view value) {
    Stmt s(statement(kSetText));
    if (!s) return false;
    s.bind(1, key);
    s.bind(2, value);
    if (sqlite3_step(s.get()) == SQLITE_DONE) return true;
    log::error("settings store {}: writing '{}' failed: {}", file_.string(), key, sqlite3_errmsg(db_));
    return false;
}

bool SettingsStore::deleteKey(std::string_view key) {
    Stmt s(statement(kDelete));
    if (!s) return false;
    s.bind(1, key);
    return sqlite3_step(s.get()) == SQLITE_DONE;
}

bool SettingsStore::deleteAll() {
    return exec("DELETE FROM prefs");
}

std::vector<std::string> SettingsStore::keys() const {
    std::vector<std::string> out;
    Stmt s(db_, "SELECT key FROM prefs ORDER BY key");
    if (!s) return out;
    while (sqlite3_step(s.get()) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0)));
    return out;
}

}  // namespace engine
