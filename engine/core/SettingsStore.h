#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/Result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// How a settings store file is opened.
struct SettingsStoreOptions {
    /// How long to wait for another process to let go of the file before it counts as in use.
    std::chrono::milliseconds lockWait{5000};
    /// The SQLite VFS the file is opened through; empty for the default one.
    std::string vfs;
};

/// Keys to integers or texts that survive launches, on SQLite, one file per profile. Every write
/// is committed before it returns, unless a `Transaction` is open: its writes are then committed
/// together when it ends. Several processes may use the same file.
class SettingsStore {
public:
    using Value = std::variant<long long, std::string>;

    using OpenOptions = SettingsStoreOptions;

    /// The writes made while it lives reach the file together, in one commit, when the outermost
    /// transaction ends (or at `commit()`): all of them or none. Inside it a write returns whether
    /// its statement ran; once one fails, the rest of the transaction is refused and rolled back.
    /// Where the transaction cannot begin (the file is locked past the wait), each write is
    /// committed on its own as usual. A null store makes it do nothing.
    class Transaction {
    public:
        explicit Transaction(SettingsStore* store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        /// Ends this transaction now; true when its writes were committed (or, nested in another,
        /// are still on their way there).
        bool commit();

    private:
        SettingsStore* store_;
    };

    /// Opens (or creates) the store. Only a file SQLite finds damaged or not a database, or a
    /// database whose table is not ours, is moved aside (with a timestamped name) for a fresh store.
    /// A file another process holds past `lockWait` fails, saying the profile is in use; nothing is
    /// moved. A file that cannot be opened or written for another reason (a full
    /// disk, an I/O error, a read-only folder) is left as it is: the store then keeps its changes in
    /// memory for this run, starting from what the file still gives, and `saving()` is false.
    /// It fails as well when not even that can be made.
    static Result<std::unique_ptr<SettingsStore>> open(const std::filesystem::path& file,
                                                       const OpenOptions& options = {});
    /// The store of a profile under `dataDir` ("<dataDir>/<profile>.db").
    static Result<std::unique_ptr<SettingsStore>> openProfile(const std::filesystem::path& dataDir,
                                                              std::string_view profile = "player");
    /// $XDG_DATA_HOME/nightrun, else ~/.local/share/nightrun; on Android the app's internal
    /// storage folder.
    static std::filesystem::path defaultDataDir();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const std::filesystem::path& file() const { return file_; }
    /// False when changes are not reaching the file: it could not be opened for writing, or the
    /// last write to it failed.
    bool saving() const { return notSaving_.empty(); }
    /// Why changes are not being saved; empty while they are.
    const std::string& notSavingReason() const { return notSaving_; }

    /// Counts the changes made through this store (a write, or a transaction rolled back): a
    /// reader that keeps what it parsed from a key reads again only once it moves.
    uint64_t changes() const { return changes_; }
    /// Tells this store from every other one of the process, before and after it.
    uint64_t id() const { return id_; }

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
    static constexpr size_t kStatementCount = 5;
    using Statements = std::array<sqlite3_stmt*, kStatementCount>;
    SettingsStore(sqlite3* db, const Statements& statements, std::filesystem::path file)
        : db_(db), statements_(statements), file_(std::move(file)), id_(nextId()) {}
    static uint64_t nextId();
    /// Runs a write statement: committed at once, or held for the open transaction.
    bool write(sqlite3_stmt* statement, std::string_view what);
    void beginTransaction();
    bool endTransaction();
    /// Records the outcome of a write: a failed one means changes are not being saved.
    bool wrote(bool ok, std::string_view what);
    /// The store's statements, all prepared when it opens (reading a switch is on hot paths).
    sqlite3_stmt* statement(int id) const { return statements_[static_cast<size_t>(id)]; }
    sqlite3* db_;
    Statements statements_{};
    std::filesystem::path file_;
    /// Set once the file is left alone for this run: the store is then in memory.
    std::string inMemory_;
    std::string notSaving_;
    /// Open transactions, nested; the outermost began one in SQLite when `transactionBegan_`.
    uint64_t changes_ = 0;
    uint64_t id_;
    int transactionDepth_ = 0;
    bool transactionBegan_ = false;
    /// A write of the open transaction failed: the rest of it is refused.
    bool transactionFailed_ = false;
};

}  // namespace engine
