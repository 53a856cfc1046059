/*
 * Exercises a key-value store kept in an SQLite file: plain reads and writes, use by several
 * connections and processes, damaged or foreign files, and disk faults. The fault tests open the
 * store through a substitute file layer that starts failing at a chosen call, then reopen the file
 * normally to see what really reached the disk. Throughout, a write reported as kept must be found
 * later, and a file that holds data must not be lost. The store tells its state through its return
 * values, its saving flag and its log lines, and the tests hold these against the file itself.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "tests/support/FaultVfs.h"
#include "tests/support/SyncCount.h"
#include "tests/support/TestSupport.h"

using engine::SettingsStore;
using test::FaultVfs;

namespace {

constexpr const char* kRecord = R"({"GameData":{"Money":7}})";

/// The names of the files in a folder, sorted.
std::vector<std::string> filesIn(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        out.push_back(e.path().filename().string());
    // The order of directory iteration is unspecified, so two listings can be compared only once
    // sorted.
    std::sort(out.begin(), out.end());
    return out;
}

std::string readFile(const std::filesystem::path& file) {
    // Opened as binary so that a database file is compared byte for byte; a file that cannot be
    // opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

/// A profile that holds a record and a switch, closed.
std::filesystem::path makeProfile(const test::TempDir& dir) {
    const auto file = dir.path() / "p.db";
    // The store is owned by this function and closes on return, so the caller gets a file that no
    // connection holds.
    auto s = SettingsStore::open(file).valueOr(nullptr);
    s->setString("keloConfig", kRecord);
    s->setInt("music", 1);
    return file;
}

/// Runs SQL on a connection of its own.
void runSql(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // In a helper, a failed ASSERT leaves the helper but not the test that called it.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "") << sql;
    // SQLite allocates the message, so it must go back through its own free function; passing null
    // does nothing.
    sqlite3_free(err);
    sqlite3_close(db);
}

TEST(SettingsStore, IntegersAndTextsByKey) {
    test::TempDir dir;
    auto s = SettingsStore::open(dir.path() / "p.db").valueOr(nullptr);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getInt("music", 7), 7);
    EXPECT_TRUE(s->setInt("music", 1));
    EXPECT_TRUE(s->setString("keloConfig", R"({"Money":3})"));
    EXPECT_EQ(s->getInt("music"), 1);
    EXPECT_EQ(s->getString("keloConfig"), R"({"Money":3})");
    // Reading a key as the wrong type gives the caller's default, just as a missing key does.
    EXPECT_EQ(s->getInt("keloConfig", -1), -1) << "a text is not an integer";
    EXPECT_TRUE(s->setString("music", "loud"));
    // Writing a text under the key replaced its integer, so the default comes back and not the old
    // 1.
    EXPECT_EQ(s->getInt("music", 5), 5);
    EXPECT_EQ(s->keys(), (std::vector<std::string>{"keloConfig", "music"}));
    EXPECT_TRUE(s->deleteKey("music"));
    EXPECT_FALSE(s->hasKey("music"));
    EXPECT_TRUE(s->deleteAll());
    EXPECT_TRUE(s->keys().empty());
}

TEST(SettingsStore, AWriteIsVisibleToAnotherProcessAtOnce) {
    test::TempDir dir;
    const auto file = dir.path() / "p.db";
    auto mine = SettingsStore::open(file).valueOr(nullptr);
    ASSERT_TRUE(mine);
    // One pipe for each direction: the child reports its write on one and then blocks on the
    // other.
    int toChild[2];
    int toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t pid = fork();
    if (pid == 0) {
        // The child opens a store of its own, because an SQLite connection must not be carried
        // across a fork.
        auto theirs = SettingsStore::open(file).valueOr(nullptr);
        const bool ok = theirs && theirs->setInt("a", 3);
        char c = ok ? 'w' : 'x';
        (void)!write(toParent[1], &c, 1);
        (void)!read(toChild[0], &c, 1);  // the parent has read; now it is killed without closing
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has tried its write, so the read below cannot run too early.
    ASSERT_EQ(read(toParent[0], &c, 1), 1);
    EXPECT_EQ(c, 'w');
    EXPECT_EQ(mine->getInt("a"), 3);
    // Nothing is ever sent to the child, so it is still waiting with its store open when the
    // signal ends it, and no closing code runs.
    kill(pid, SIGKILL);
    // Waiting makes sure that the child is gone, and its file locks with it, before the file is
    // opened again.
    waitpid(pid, nullptr, 0);
    auto reopened = SettingsStore::open(file).valueOr(nullptr);
    EXPECT_EQ(reopened->getInt("a"), 3) << "a committed write survives the writer being killed";
}

TEST(SettingsStore, ADamagedFileIsKeptAsideAndAFreshStoreMade) {
    test::TempDir dir;
    const auto file = dir.path() / "p.db";
    dir.write("p.db", "this is not a database, but it is someone's data");
    engine::log::Capture logs;
    auto s = SettingsStore::open(file).valueOr(nullptr);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->keys().empty());
    EXPECT_TRUE(s->setInt("x", 1));
    EXPECT_EQ(logs.count("damaged"), 1u);
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        if (e.path().filename().string().rfind("p.db.corrupt-", 0) == 0) {
            ++aside;
            std::ifstream in(e.path());
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(text, "this is not a database, but it is someone's data");
        }
    }
    EXPECT_EQ(aside, 1);
}

// Every fault of the disk while opening or writing: the file is never moved and never loses what
// it held; the store either works, or says that progress is not being saved.
TEST(SettingsStore, DiskFaultsLeaveTheFileAsItIs) {
    FaultVfs::install();
    struct Case {
        FaultVfs::Call call;
        int code;
    };
    const Case cases[] = {
        {FaultVfs::Call::Open, SQLITE_CANTOPEN},     {FaultVfs::Call::Open, SQLITE_READONLY},
        {FaultVfs::Call::Read, SQLITE_IOERR_READ},   {FaultVfs::Call::Write, SQLITE_FULL},
        {FaultVfs::Call::Write, SQLITE_IOERR_WRITE}, {FaultVfs::Call::Write, SQLITE_READONLY},
        {FaultVfs::Call::Sync, SQLITE_IOERR_FSYNC},
    };
    for (const Case& c : cases) {
        int notSaving = 0;
        // The fault moves one call further on each round, so the failure lands in turn on each
        // step of opening and writing. The sweep ends at the first round that finishes before
        // reaching the fault; 100 is just an upper limit.
        for (int nth = 1; nth < 100; ++nth) {
            const std::string name =
                FaultVfs::name(c.call) + " " + sqlite3_errstr(c.code) + " from call " + std::to_string(nth);
            test::TempDir dir;
            // The profile is made through the normal file layer before the fault is set, so it is
            // sound at the start of every round.
            const auto file = makeProfile(dir);
            engine::log::Capture logs;
            FaultVfs::failFrom(c.call, nth, c.code);
            bool wroteNew = false;
            {
                auto opened = SettingsStore::open(file, {std::chrono::milliseconds(100), FaultVfs::kName});
                // A disk fault must not make opening fail: the caller still gets a store, which
                // says whether it is saving.
                ASSERT_TRUE(opened) << name << ": " << opened.error();
                auto s = std::move(opened.value());
                if (s->saving()) {
                    EXPECT_EQ(s->getString("keloConfig"), kRecord) << name;
                } else {
                    ++notSaving;
                    EXPECT_FALSE(s->notSavingReason().empty()) << name;
                    EXPECT_EQ(logs.count("progress is not being saved"), 1u) << name;
                }
                if (!s->setInt("music", 0)) {
                    ++notSaving;
                    EXPECT_FALSE(s->saving()) << name << ": a failed write says so";
                }
                // The write counts as kept only if the store also says that it is saving; only
                // then is the value looked for after reopening.
                wroteNew = s->setString("other", "x") && s->saving();
            }
            // The store has been closed by the end of the block above, so a fault met while
            // closing counts too.
            const bool tripped = FaultVfs::tripped();
            FaultVfs::disarm();
            EXPECT_EQ(logs.count("kept it as"), 0u) << name << ": nothing was moved, nor said to be\n"
                                                    << (logs.lines().empty() ? "" : logs.lines().front());
            EXPECT_EQ(logs.count("damaged"), 0u) << name;
            const auto after = filesIn(dir.path());
            for (const std::string& f : after)
                EXPECT_EQ(f.find("corrupt"), std::string::npos) << name << ": " << f;
            // Opened without the failing layer, so this shows what the file itself holds.
            auto reopened = SettingsStore::open(file).valueOr(nullptr);
            ASSERT_TRUE(reopened && reopened->saving()) << name;
            EXPECT_EQ(reopened->getString("keloConfig"), kRecord) << name;
            if (wroteNew) {
                EXPECT_EQ(reopened->getString("other"), "x") << name << ": a reported write is kept";
            }
            // The fault was not reached, so this round ran to its end on a working disk and later
            // rounds would only repeat it.
            if (!tripped) break;
        }
        // Guards against an empty success: if no round had trouble, the faults did not reach the
        // store and the checks above proved nothing.
        EXPECT_GT(notSaving, 0) << FaultVfs::name(c.call) << ": the fault was never felt";
    }
}

/// The writes of a first-run set-up, made in one transaction; whether the store says they were kept.
bool firstRunWrites(SettingsStore& s) {
    SettingsStore::Transaction together(&s);
    s.setInt("music", 1);
    s.setInt("sound", 1);
    s.setString("keloConfig", kRecord);
    s.setString("keloConfig", kRecord);
    // The commit runs first, so the flag is asked for after it and reflects how it went.
    return together.commit() && s.saving();
}

// Making the file costs no more than its first commit must, and every commit is synced.
TEST(SettingsStore, AFreshStoreAndItsFirstTransactionTakeThreeSyncsAndEachLaterWriteOne) {
    test::TempDir dir;
    // Counting starts before the store is opened, so the syncs spent on making the file are
    // included.
    test::SyncCount syncs;
    auto s = SettingsStore::open(dir.path() / "p.db").valueOr(nullptr);
    ASSERT_TRUE(s && s->saving());
    const int opening = syncs.count();
    ASSERT_TRUE(firstRunWrites(*s));
    const int firstCommit = syncs.count() - opening;
    // The limit is on the sum, so syncs may move between opening and first commit. With 2 for
    // opening, for example, the commit may take 1.
    EXPECT_LE(opening + firstCommit, 3) << "opening " << opening << ", first commit " << firstCommit;
    // Without a lower bound, a store that skipped syncing would pass the check above with ease.
    EXPECT_GE(firstCommit, 1) << "the transaction reached the disk without a sync";
    for (int i = 0; i < 3; ++i) {
        const int before = syncs.count();
        ASSERT_TRUE(s->setInt("open_session", i));
        // Outside a transaction each write is a commit of its own: fewer than one sync would risk
        // losing it, and more would be wasted time.
        EXPECT_EQ(syncs.count() - before, 1) << "write " << i;
    }
}

TEST(SettingsStore, ATransactionReachesTheFileWholeWhenTheOutermostOneEnds) {
    test::TempDir dir;
    const auto file = makeProfile(dir);
    auto s = SettingsStore::open(file).valueOr(nullptr);
    // A second connection to the same file sees only what has been committed, which makes it the
    // witness for when the transaction really ends.
    auto other = SettingsStore::open(file).valueOr(nullptr);
    ASSERT_TRUE(s && other);
    {
        SettingsStore::Transaction outer(s.get());
        EXPECT_TRUE(s->setInt("music", 0));
        {
            SettingsStore::Transaction inner(s.get());
            EXPECT_TRUE(s->setString("keloConfig", "new"));
            // The profile has no such key; deleting one that is absent still counts as success.
            EXPECT_TRUE(s->deleteKey("sound"));
            // The inner commit reports success but makes nothing visible outside, as the checks
            // through the other connection show.
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_EQ(s->getInt("music", -1), 0) << "the store reads its own writes at once";
        EXPECT_EQ(other->getInt("music"), 1) << "another connection sees nothing before the end";
        EXPECT_EQ(other->getString("keloConfig"), kRecord);
    }
    // The outer transaction was never committed by name: leaving its scope is what wrote the
    // changes.
    EXPECT_EQ(other->getInt("music", -1), 0);
    EXPECT_EQ(other->getString("keloConfig"), "new");
    // Back to a commit per write.
    EXPECT_TRUE(s->setInt("music", 2));
    EXPECT_EQ(other->getInt("music"), 2);
}

// Whatever call fails and wherever, from making the file to the commit: the file keeps all of the
// transaction or none of it, and all of it when the store said it was kept.
TEST(SettingsStore, DiskFaultsInAFirstTransactionKeepAllOfItOrNone) {
    FaultVfs::install();
    const std::pair<FaultVfs::Call, int> cases[] = {
        {FaultVfs::Call::Write, SQLITE_FULL},
        {FaultVfs::Call::Write, SQLITE_IOERR_WRITE},
        {FaultVfs::Call::Sync, SQLITE_IOERR_FSYNC},
        {FaultVfs::Call::Read, SQLITE_IOERR_READ},
    };
    for (const auto& [call, code] : cases) {
        int failed = 0;
        for (int nth = 1; nth < 100; ++nth) {
            const std::string name =
                FaultVfs::name(call) + " " + sqlite3_errstr(code) + " from call " + std::to_string(nth);
            test::TempDir dir;
            // No profile is made first, so the faults can also strike while the file and its table
            // are being created.
            const auto file = dir.path() / "p.db";
            engine::log::Capture logs;
            FaultVfs::failFrom(call, nth, code);
            bool kept = false;
            {
                auto s = SettingsStore::open(file, {std::chrono::milliseconds(100), FaultVfs::kName})
                             .valueOr(nullptr);
                ASSERT_TRUE(s) << name;
                kept = firstRunWrites(*s);
            }
            const bool tripped = FaultVfs::tripped();
            FaultVfs::disarm();
            // Counts the rounds in which the store did not claim success, for the check after the
            // sweep.
            failed += kept ? 0 : 1;
            auto reopened = SettingsStore::open(file).valueOr(nullptr);
            ASSERT_TRUE(reopened && reopened->saving()) << name;
            // The transaction writes three different keys, so a count of 1 or 2 would mean that it
            // had been split.
            const int present = int(reopened->hasKey("music")) + int(reopened->hasKey("sound")) +
                                int(reopened->hasKey("keloConfig"));
            EXPECT_TRUE(present == 0 || present == 3) << name << ": " << present << " of 3 kept";
            // The reverse is not demanded: a transaction reported as failed may still be found
            // whole in the file.
            if (kept) {
                EXPECT_EQ(present, 3) << name << ": a transaction said to be kept is";
            }
            if (!tripped) break;
        }
        EXPECT_GT(failed, 0) << FaultVfs::name(call) << ": the fault was never felt";
    }
}

TEST(SettingsStore, AFailedWriteSaysProgressIsNotSavedUntilAWriteSucceeds) {
    FaultVfs::install();
    test::TempDir dir;
    const auto file = makeProfile(dir);
    auto s = SettingsStore::open(file, {std::chrono::milliseconds(100), FaultVfs::kName}).valueOr(nullptr);
    ASSERT_TRUE(s && s->saving());
    // From the first write call on, the disk reports that it is full, and it goes on doing so
    // until disarmed.
    FaultVfs::failFrom(FaultVfs::Call::Write, 1, SQLITE_FULL);
    EXPECT_FALSE(s->setString("keloConfig", "lost"));
    EXPECT_FALSE(s->saving());
    EXPECT_NE(s->notSavingReason().find("full"), std::string::npos) << s->notSavingReason();
    // The failed text must not show up in later reads: the store answers with what was last kept.
    EXPECT_EQ(s->getString("keloConfig"), kRecord);
    FaultVfs::disarm();
    // The same store recovers without being reopened, and one successful write is enough to clear
    // its state.
    EXPECT_TRUE(s->setString("keloConfig", "kept"));
    EXPECT_TRUE(s->saving());
}

// A real lock: the other connection's exclusive locking mode holds the file after its write (in
// WAL mode a plain exclusive transaction does not keep readers out).
TEST(SettingsStore, AProfileHeldByAnotherProcessIsInUseAndNothingMoves) {
    test::TempDir dir;
    const auto file = makeProfile(dir);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "PRAGMA locking_mode=EXCLUSIVE; "
                           "INSERT INTO prefs(key, int_value) VALUES('held', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Taken after the other connection's insert, so a later difference can come only from the
    // attempt to open.
    const auto before = filesIn(dir.path());
    const std::string bytes = readFile(file);
    engine::log::Capture logs;
    const auto began = std::chrono::steady_clock::now();
    auto s = SettingsStore::open(file, {std::chrono::milliseconds(300), ""});
    const auto waited = std::chrono::steady_clock::now() - began;
    EXPECT_FALSE(s);
    EXPECT_NE(s.error().find("is in use"), std::string::npos) << s.error();
    // The store was told to wait 300 ms; 250 leaves room for timing, and the upper limit catches a
    // wait that hangs.
    EXPECT_GE(waited, std::chrono::milliseconds(250)) << "it waits for the other process first";
    EXPECT_LT(waited, std::chrono::seconds(5));
    EXPECT_EQ(filesIn(dir.path()), before);
    EXPECT_EQ(readFile(file), bytes);
    EXPECT_EQ(logs.count("kept it as"), 0u);
    // Closing releases the lock, after which the same file opens normally with both its old record
    // and the row written by the other connection.
    sqlite3_close(other);

    auto later = SettingsStore::open(file).valueOr(nullptr);
    ASSERT_TRUE(later && later->saving());
    EXPECT_EQ(later->getString("keloConfig"), kRecord);
    EXPECT_EQ(later->getInt("held"), 1);
}

// A database that is sound but not of our making is set aside like damage, never crashes the
// launch, and leaves a fresh store.
TEST(SettingsStore, ATableOfAnotherMakingIsSetAside) {
    struct Case {
        const char* name;
        const char* sql;
    };
    // In the first case the columns fit but nothing stops a key from having two rows. The view
    // answers reads like the real table, yet SQLite views cannot be written to directly. The last
    // two lack columns that the store's values need.
    const Case cases[] = {
        {"no unique key", "CREATE TABLE prefs (key TEXT, int_value INTEGER, text_value TEXT)"},
        {"a view in the table's place",
         "CREATE TABLE t (key TEXT, int_value INTEGER, text_value TEXT); "
         "CREATE VIEW prefs AS SELECT key, int_value, text_value FROM t"},
        {"columns missing", "CREATE TABLE prefs (key TEXT PRIMARY KEY, int_value INTEGER)"},
        {"only a key", "CREATE TABLE prefs (key TEXT PRIMARY KEY)"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        const auto file = dir.path() / "p.db";
        // WAL mode is recorded in the database file, so setting it before the bytes are read keeps
        // a later switch to it from changing them.
        runSql(file, std::string("PRAGMA journal_mode=WAL; ") + c.sql);
        const std::string bytes = readFile(file);
        engine::log::Capture logs;
        auto s = SettingsStore::open(file).valueOr(nullptr);
        ASSERT_TRUE(s) << c.name;
        EXPECT_TRUE(s->saving()) << c.name;
        EXPECT_TRUE(s->keys().empty()) << c.name;
        EXPECT_TRUE(s->setString("keloConfig", kRecord)) << c.name;
        EXPECT_EQ(s->getString("keloConfig"), kRecord) << c.name;
        // The move must be logged exactly once, so that the user's old data can be traced.
        EXPECT_EQ(logs.count("kept it as"), 1u) << c.name;
        int aside = 0;
        for (const std::string& f : filesIn(dir.path())) {
            // The write-ahead log may be set aside under the same prefix, so it is skipped and
            // only the database itself is counted.
            if (f.rfind("p.db.corrupt-", 0) != 0 || f.find("-wal") != std::string::npos) continue;
            ++aside;
            // The old file must be kept byte for byte, with no attempt to convert it.
            EXPECT_EQ(readFile(dir.path() / f), bytes) << c.name;
        }
        EXPECT_EQ(aside, 1) << c.name;
    }
}

TEST(SettingsStore, RowsWithoutAKeyAreSkippedWithALogLine) {
    test::TempDir dir;
    const auto file = dir.path() / "p.db";
    // A text primary key without NOT NULL takes NULL keys: the table still fits the store.
    runSql(file,
           "CREATE TABLE prefs (key TEXT PRIMARY KEY, int_value INTEGER, text_value TEXT); "
           "INSERT INTO prefs VALUES (NULL, 1, NULL), ('music', 1, NULL), (NULL, NULL, 'x')");
    engine::log::Capture logs;
    auto s = SettingsStore::open(file).valueOr(nullptr);
    ASSERT_TRUE(s);
    // The table stays in use in spite of its odd rows, and the one good row is still readable.
    EXPECT_EQ(s->keys(), std::vector<std::string>{"music"});
    // Both rows with a NULL key are reported, one log entry for each.
    EXPECT_EQ(logs.count("without a key"), 2u);
    EXPECT_EQ(s->getInt("music"), 1);
}

}  // namespace
