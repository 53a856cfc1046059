#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/saved/KeloConfig.h"

/// The saved record: loaded once at start-up, shared by every scene, and written back whole,
/// durably, by every operation that changes it. Uses the settings store of the current world.
class KeloSave {
public:
    static constexpr const char* Key = "keloConfig";
    /// Where a stored record that could not be read, or had to be mended, is kept before anything
    /// overwrites it.
    static constexpr const char* CorruptKey = "keloConfig_corrupt";

    /// The live record; null until the first `LoadKeloConfig`.
    static inline std::shared_ptr<::KeloConfig> KeloConfig;

    /// Run by the first-run set-up, in order, before map 0 is unlocked: the sound manager adds the
    /// switching on of music and sound here.
    static inline std::vector<std::function<void()>> FirstRunHooks;

    /// Replaces the live record with the stored one (a fresh record when there is none, or when it
    /// cannot be read), mends what `KeloRecordCheck` finds, then fills in missing sub-records.
    /// Writes nothing: an unreadable or mended original is kept aside by the next save.
    static void LoadKeloConfig();
    /// Creates `GameData` and `MapData` when they are missing.
    static void InitData();
    /// Stores the whole live record; false (with a log line) when it could not be stored.
    static bool SaveKeloConfig();
    /// Loads, then does the first-run set-up unless it has been done: the first-run hooks, map 0
    /// unlocked, `IsFirst` set.
    static void Init();
    /// As `Init`, but the first-run set-up unlocks every map of the catalogue.
    static void InitTest();
    static void SetFirst();
    static void RemoveAds();

    /// Whether the last load found a stored text it could not read.
    static bool Unreadable() { return _unreadable; }

private:
    static void FirstRun(const std::vector<int>& mapIds);
    static inline bool _unreadable = false;
    /// The stored text to keep under `CorruptKey` at the next save.
    static inline std::optional<std::string> _keptAside;
};
