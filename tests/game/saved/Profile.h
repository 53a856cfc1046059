#pragma once
#include <sqlite3.h>

#include <memory>
#include <string>

#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "game/saved/KeloSave.h"
#include "tests/support/TestSupport.h"

namespace test {

/// A player profile in a temporary folder with a world on it, as one launch of the game sees it.
/// The process-wide record and first-run hooks are cleared on both ends.
class Profile {
public:
    Profile() { relaunch(); }
    ~Profile() {
        forget();
        world_.reset();
        store_.reset();
        if (watch_) sqlite3_close(watch_);
    }

    /// As a new launch: a new store connection and world, nothing of the record in memory.
    void relaunch() {
        forget();
        world_.reset();
        store_ = engine::SettingsStore::open(file()).valueOr(nullptr);
        engine::WorldOptions wo;
        wo.settings = store_.get();
        world_ = std::make_unique<engine::World>(wo);
    }

    std::filesystem::path file() const { return dir_.path() / "p.db"; }
    engine::SettingsStore& prefs() { return *store_; }
    std::string stored() { return store_->getString(KeloSave::Key); }
    /// Stores a record text and relaunches, so that the next load reads it.
    void storeRecord(const std::string& text) {
        store_->setString(KeloSave::Key, text);
        relaunch();
    }

    /// Overwrites the stored record behind the game's back: after an operation, the stored text is
    /// "stale" exactly when the operation did not save. (Storing an identical text changes nothing
    /// in the file, so only this shows a save of an unchanged record.)
    void makeStale() { store_->setString(KeloSave::Key, "stale"); }

    /// Starts watching for commits to the file, made through any connection.
    void watch() {
        if (!watch_) sqlite3_open(file().c_str(), &watch_);
        mark_ = dataVersion();
    }
    /// Whether anything was committed since `watch()` (which it renews).
    bool written() {
        const long long now = dataVersion();
        const bool changed = now != mark_;
        mark_ = now;
        return changed;
    }

private:
    static void forget() {
        KeloSave::KeloConfig.reset();
        KeloSave::FirstRunHooks.clear();
    }
    long long dataVersion() {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(watch_, "PRAGMA data_version", -1, &s, nullptr);
        long long v = -1;
        if (sqlite3_step(s) == SQLITE_ROW) v = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        return v;
    }

    TempDir dir_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::World> world_;
    sqlite3* watch_ = nullptr;
    long long mark_ = 0;
};

/// The stored record of a fresh install after its first-run set-up.
inline const std::string kFirstRunRecord =
    R"({"GameData":{"Money":0},"MapData":{"Owners":[{"Id":0,"PlayId":0}]},"IsRemoveAds":false,"IsFirst":true})";
/// The record a load gives when nothing readable is stored.
inline const std::string kFreshRecord =
    R"({"GameData":{"Money":0},"MapData":{"Owners":[]},"IsRemoveAds":false,"IsFirst":false})";

}  // namespace test
