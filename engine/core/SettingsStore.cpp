#include "engine/core/SettingsStore.h"

#ifdef __ANDROID__
#include <SDL_system.h>
#endif

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <utility>

#include <fmt/format.h>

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
        if (!s_) return;  // a statement that failed to prepare has nothing to reset or finalise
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
    "SELECT key FROM prefs ORDER BY key",
};
enum StatementId { kGet, kSetInt, kSetText, kDelete, kKeys };

std::string timestamp() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

/// What became of an attempt to open the file as a store.
enum class Outcome {
    Ready,
    /// SQLite calls it damaged or not a database, or its table is not one this store made.
    Damaged,
    /// Another connection holds it past the wait.
    InUse,
    /// Anything else: a full disk, an I/O error, a read-only file or folder, no permission.
    Unavailable,
};

Outcome outcomeOf(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return Outcome::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return Outcome::InUse;
        default:
            return Outcome::Unavailable;
    }
}

/// What the rows of a failed integrity check, from the current one on, tell: damage, unless a
/// page could not be fetched for a reason other than damage (an I/O error, a lock).
Outcome outcomeOfCheck(sqlite3_stmt* check) {
    constexpr std::string_view kFetch = "error code=";
    int code = SQLITE_ROW;
    do {
        const auto* row = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        const std::string_view text = row ? row : "";
        if (const size_t at = text.find(kFetch); at != std::string_view::npos) {
            const int fetch = std::atoi(std::string(text.substr(at + kFetch.size())).c_str());
            if (outcomeOf(fetch) != Outcome::Damaged) return outcomeOf(fetch);
        }
        code = sqlite3_step(check);
    } while (code == SQLITE_ROW);
    return code == SQLITE_DONE ? Outcome::Damaged : outcomeOf(code);
}

struct Opened {
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, 5> statements{};
    Outcome outcome = Outcome::Ready;
    std::string why;

    void close() {
        for (sqlite3_stmt*& st : statements) {
            sqlite3_finalize(st);
            st = nullptr;
        }
        // A statement of the caller's may still be open: the connection goes once it is finalised.
        sqlite3_close_v2(db);
        db = nullptr;
    }
};

/// Whether `file` holds nothing yet: absent, or empty as an interrupted first creation leaves it.
bool holdsNothing(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? !fs::exists(file, ec) : size == 0;
}

/// Opens `name` (a file, or ":memory:") through `vfs` and makes sure it is a sound store of ours
/// with every statement prepared; on any fault the connection is closed and the outcome says why.
/// `empty`: the file holds nothing yet, so it is made without the syncs that guard existing data.
Opened openChecked(const std::string& name, const SettingsStore::OpenOptions& options, bool empty = false) {
    Opened o;
    auto fail = [&](int code, Outcome outcome) {
        o.outcome = outcome;
        if (o.why.empty()) o.why = o.db ? sqlite3_errmsg(o.db) : sqlite3_errstr(code);
        o.close();
        return std::move(o);
    };
    const int rc = sqlite3_open_v2(name.c_str(), &o.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                   options.vfs.empty() ? nullptr : options.vfs.c_str());
    if (rc != SQLITE_OK) return fail(rc, outcomeOf(rc));
    sqlite3_extended_result_codes(o.db, 1);
    sqlite3_busy_timeout(o.db, static_cast<int>(options.lockWait.count()));
    // An empty file has nothing a journal could restore: its first page (the log mode) is written
    // without one, and the table is made unsynced, since losing either leaves what a first open
    // finds again and makes anew. The first commit of a write syncs the log, which carries the
    // table with it. Every later commit is synced in full.
    const std::initializer_list<const char*> existing = {"PRAGMA journal_mode=WAL",
                                                         "PRAGMA synchronous=FULL"};
    const std::initializer_list<const char*> fresh = {"PRAGMA journal_mode=MEMORY", "PRAGMA journal_mode=WAL",
                                                      "PRAGMA synchronous=OFF", kSchema,
                                                      "PRAGMA synchronous=FULL"};
    for (const char* sql : empty ? fresh : existing) {
        if (const int code = sqlite3_exec(o.db, sql, nullptr, nullptr, nullptr); code != SQLITE_OK)
            return fail(code, outcomeOf(code));
    }
    {
        Stmt check(o.db, "PRAGMA quick_check");
        const int code = check ? sqlite3_step(check.get()) : sqlite3_errcode(o.db);
        if (code != SQLITE_ROW) return fail(code, outcomeOf(code));
        const auto* res = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!res || std::string_view(res) != "ok") {
            o.why = res ? res : "the integrity check failed";
            // The check reports a page it could not read as text; a read that failed is no damage.
            const Outcome found = outcomeOfCheck(check.get());
            return fail(found == Outcome::Damaged ? SQLITE_CORRUPT : SQLITE_IOERR, found);
        }
    }
    // A plain error from here on is the schema: no unique key, a view in our table's place, a
    // column missing. Such a database is one this store did not make.
    auto schemaFault = [&](int code) {
        if ((code & 0xff) != SQLITE_ERROR) return fail(code, outcomeOf(code));
        o.why = std::string("its table is not this store's (") + sqlite3_errmsg(o.db) + ")";
        return fail(code, Outcome::Damaged);
    };
    if (const int code = sqlite3_exec(o.db, kSchema, nullptr, nullptr, nullptr); code != SQLITE_OK)
        return schemaFault(code);
    for (size_t i = 0; i < o.statements.size(); ++i) {
        const int code = sqlite3_prepare_v2(o.db, kStatements[i], -1, &o.statements[i], nullptr);
        if (code != SQLITE_OK) return schemaFault(code);
    }
    return o;
}

/// Moves the damaged file and its journals aside; the new name, or empty when it stayed.
fs::path setAside(const fs::path& file, std::string& why) {
    std::error_code ec;
    fs::path aside = file.string() + ".corrupt-" + timestamp();
    for (int n = 1; fs::exists(aside, ec); ++n)
        aside = file.string() + ".corrupt-" + timestamp() + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (ec) {
        why = ec.message();
        return {};
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = file.string() + suffix;
        if (fs::exists(side, ec)) fs::rename(side, aside.string() + suffix, ec);
    }
    return aside;
}

/// A file name as an SQLite URI path.
std::string uriPath(const fs::path& file) {
    std::string out;
    for (char c : fs::absolute(file).string()) {
        if (c == '?' || c == '#' || c == '%') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
            out += buf;
        } else {
            out += c;
        }
    }
    return "file:" + out;
}

/// Copies what the file still gives into the in-memory store, reading it without writing a byte
/// (not even a journal); false when nothing could be read.
bool copyReadable(const fs::path& file, sqlite3* into, const SettingsStore::OpenOptions& options) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return false;
    for (const char* mode : {"?mode=ro", "?immutable=1"}) {
        sqlite3* from = nullptr;
        const std::string uri = uriPath(file) + mode;
        if (sqlite3_open_v2(uri.c_str(), &from, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                            options.vfs.empty() ? nullptr : options.vfs.c_str()) == SQLITE_OK) {
            sqlite3_busy_timeout(from, static_cast<int>(options.lockWait.count()));
            Stmt read(from, "SELECT key, int_value, text_value FROM prefs WHERE key IS NOT NULL");
            Stmt write(into, "INSERT OR REPLACE INTO prefs(key, int_value, text_value) VALUES(?1, ?2, ?3)");
            int code = read ? sqlite3_step(read.get()) : SQLITE_ERROR;
            bool ok = true;
            sqlite3_exec(into, "DELETE FROM prefs", nullptr, nullptr, nullptr);
            for (; code == SQLITE_ROW; code = sqlite3_step(read.get())) {
                for (int col = 0; col < 3; ++col)
                    sqlite3_bind_value(write.get(), col + 1, sqlite3_column_value(read.get(), col));
                ok = sqlite3_step(write.get()) == SQLITE_DONE && ok;
                sqlite3_reset(write.get());
            }
            ok = ok && code == SQLITE_DONE;
            if (!ok) sqlite3_exec(into, "DELETE FROM prefs", nullptr, nullptr, nullptr);
            sqlite3_close_v2(from);
            if (ok) return true;
        } else {
            sqlite3_close(from);
        }
    }
    return false;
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

Result<std::unique_ptr<SettingsStore>> SettingsStore::openProfile(const fs::path& dataDir,
                                                                  std::string_view profile) {
    return open(dataDir / (std::string(profile) + ".db"));
}

Result<std::unique_ptr<SettingsStore>> SettingsStore::open(const fs::path& file, const OpenOptions& options) {
    auto refuse = [](std::string message) {
        log::error("{}", message);
        return Result<std::unique_ptr<SettingsStore>>::failure(std::move(message));
    };
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    Opened o = openChecked(file.string(), options, holdsNothing(file));
    if (o.outcome == Outcome::Damaged) {
        // Keep the damaged file (and its journals) for inspection; never overwrite it.
        std::string moveFault;
        const fs::path aside = setAside(file, moveFault);
        if (aside.empty()) {
            o.why += "; it could not be moved aside: " + moveFault;
            o.outcome = Outcome::Unavailable;
        } else {
            log::error("settings store {} was damaged ({}); kept it as {} and started a fresh one",
                       file.string(), o.why, aside.string());
            o = openChecked(file.string(), options, holdsNothing(file));
        }
    }
    if (o.outcome == Outcome::InUse)
        return refuse(fmt::format("the profile {} is in use by another process ({}); nothing was changed",
                                  file.string(), o.why));
    if (o.outcome == Outcome::Ready)
        return std::unique_ptr<SettingsStore>(new SettingsStore(o.db, o.statements, file));

    // Left as it is: this run keeps its changes in memory, from what the file still gives.
    const std::string reason = o.why;
    SettingsStore::OpenOptions inMemory = options;
    inMemory.vfs.clear();
    Opened m = openChecked(":memory:", inMemory);
    if (m.outcome != Outcome::Ready)
        return refuse(fmt::format("settings store {} cannot be used ({}), nor kept in memory ({})",
                                  file.string(), reason, m.why));
    const bool read = copyReadable(file, m.db, options);
    log::error(
        "settings store {} cannot be written ({}); the file is left as it is and progress is not being "
        "saved{}",
        file.string(), reason, read ? "" : " (nothing could be read from it either)");
    auto store = std::unique_ptr<SettingsStore>(new SettingsStore(m.db, m.statements, file));
    store->inMemory_ = reason;
    store->notSaving_ = reason;
    return store;
}

uint64_t SettingsStore::nextId() {
    static uint64_t last = 0;
    return ++last;
}

SettingsStore::Transaction::Transaction(SettingsStore* store) : store_(store) {
    if (store_) store_->beginTransaction();
}

SettingsStore::Transaction::~Transaction() {
    commit();
}

bool SettingsStore::Transaction::commit() {
    if (!store_) return true;
    SettingsStore* store = std::exchange(store_, nullptr);
    return store->endTransaction();
}

void SettingsStore::beginTransaction() {
    if (transactionDepth_++ > 0) return;
    transactionFailed_ = false;
    // Immediate: the write lock is taken now (within the wait), so no write of it meets a lock.
    const int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    transactionBegan_ = code == SQLITE_OK;
    if (!transactionBegan_)
        log::warn("settings store {}: a transaction could not begin ({}); each write is committed on its own",
                  file_.string(), sqlite3_errmsg(db_));
}

bool SettingsStore::endTransaction() {
    if (transactionDepth_ == 0 || --transactionDepth_ > 0) return !transactionFailed_;
    if (!transactionBegan_) return true;
    transactionBegan_ = false;
    bool ok = !transactionFailed_ && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok && !transactionFailed_) wrote(false, "committing a transaction");
    // A failed commit may leave it open: nothing of it stays half done.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (!ok) ++changes_;
    if (ok) wrote(true, "committing a transaction");
    transactionFailed_ = false;
    return ok;
}

bool SettingsStore::write(sqlite3_stmt* st, std::string_view what) {
    // Counted whatever the outcome: a failed statement may still have changed what reads give.
    ++changes_;
    if (!transactionBegan_) return wrote(st && sqlite3_step(st) == SQLITE_DONE, what);
    if (transactionFailed_) {
        log::error("settings store {}: {} refused: an earlier write of its transaction failed",
                   file_.string(), what);
        return false;
    }
    // SQLite may roll the whole transaction back on a failed statement: none of it is kept then.
    const bool ok = st && sqlite3_step(st) == SQLITE_DONE && !sqlite3_get_autocommit(db_);
    if (ok) return true;
    transactionFailed_ = true;
    return wrote(false, what);
}

SettingsStore::~SettingsStore() {
    for (sqlite3_stmt* st : statements_) sqlite3_finalize(st);
    sqlite3_close(db_);
}

bool SettingsStore::wrote(bool ok, std::string_view what) {
    if (ok) {
        notSaving_ = inMemory_;
        return true;
    }
    const std::string why = sqlite3_errmsg(db_);
    log::error("settings store {}: {} failed: {}", file_.string(), what, why);
    if (inMemory_.empty()) notSaving_ = why;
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
    s.bind(1, key);
    s.bind(2, value);
    return write(s.get(), fmt::format("writing '{}'", key));
}

bool SettingsStore::setString(std::string_view key, std::string_view value) {
    Stmt s(statement(kSetText));
    s.bind(1, key);
    s.bind(2, value);
    return write(s.get(), fmt::format("writing '{}'", key));
}

bool SettingsStore::deleteKey(std::string_view key) {
    Stmt s(statement(kDelete));
    s.bind(1, key);
    return write(s.get(), fmt::format("deleting '{}'", key));
}

bool SettingsStore::deleteAll() {
    Stmt s(db_, "DELETE FROM prefs");
    return write(s.get(), "deleting every key");
}

std::vector<std::string> SettingsStore::keys() const {
    std::vector<std::string> out;
    Stmt s(statement(kKeys));
    while (sqlite3_step(s.get()) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        if (!key) {
            // A table of another making may allow it; such a row cannot be read by key anyway.
            log::warn("settings store {}: a row without a key is skipped", file_.string());
            continue;
        }
        out.emplace_back(key, static_cast<size_t>(sqlite3_column_bytes(s.get(), 0)));
    }
    return out;
}

}  // namespace engine
