/*
 * Loads, mends and stores the player's record, shared through KeloConfig. A load ends with the
 * stored record, a mended one or a fresh one in place, and itself writes nothing. Stored text that
 * could not be used as it was waits in _keptAside until the next save, which puts it under
 * CorruptKey before replacing the record. FirstRun builds on both: it loads, and on a record not
 * yet set up runs the hooks, unlocks the given maps and saves.
 */
#include "game/saved/KeloSave.h"

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "game/saved/KeloRecordCheck.h"
#include "game/saved/MapModels.h"
#include "kit/utils/JsonUtils.h"

namespace {

engine::SettingsStore* store() {
    engine::World* w = engine::World::current();
    return w ? w->settings() : nullptr;
}

/// A reason for a log line, cut short: the JSON library quotes the text it stopped at.
std::string shortReason(const std::string& what) {
    constexpr size_t kMax = 160;
    // A reason of 200 characters is cut to its first 160 and three dots.
    return what.size() <= kMax ? what : what.substr(0, kMax) + "...";
}

}  // namespace

void KeloSave::LoadKeloConfig() {
    // Both marks belong to one load; text left over from an earlier one would be put aside by the
    // next save.
    _unreadable = false;
    _keptAside.reset();
    auto loaded = std::make_shared<::KeloConfig>();
    engine::SettingsStore* s = store();
    if (!s)
        engine::log::error(
            "[KeloSave] - no settings store: starting from a fresh record that cannot be kept");
    std::optional<engine::SettingsStore::Value> stored = s ? s->get(Key) : std::nullopt;
    std::string text;
    if (stored) {
        if (auto* t = std::get_if<std::string>(&*stored))
            text = std::move(*t);
        else
            text = std::to_string(std::get<long long>(*stored));
    }
    // No stored text, or an empty one, is no error: the fresh record stands and nothing is kept
    // aside.
    if (!text.empty()) {
        try {
            *loaded = JsonUtils::ParserDataFromJsonString<::KeloConfig>(text);
        } catch (const std::exception& e) {
            engine::log::warn(
                "[KeloSave] - the saved record cannot be read ({}): starting from a fresh record; the "
                "stored text is kept under \"{}\" before anything replaces it",
                shortReason(e.what()), CorruptKey);
            loaded = std::make_shared<::KeloConfig>();
            _unreadable = true;
            _keptAside = std::move(text);
        }
    }
    // After a failed read there is only a fresh record, with nothing to mend, and the text has
    // already been moved into _keptAside.
    if (!_unreadable) {
        // A broken state is never played: what can be mended is, and the original stays aside.
        const std::vector<std::string> repairs = KeloRecordCheck::Repair(*loaded);
        for (const std::string& line : repairs)
            engine::log::warn("[KeloSave] - the saved record was mended: {}", line);
        if (!repairs.empty()) {
            engine::log::warn(
                "[KeloSave] - the stored text as it was is kept under \"{}\" before anything "
                "replaces it",
                CorruptKey);
            _keptAside = std::move(text);
        }
    }
    KeloConfig = std::move(loaded);
    InitData();
}

void KeloSave::InitData() {
    if (!KeloConfig) return;
    // Only null sub-records are filled, so whatever was read stays as it is.
    if (!KeloConfig->GameData) KeloConfig->GameData = std::make_shared<::GameData>();
    if (!KeloConfig->MapData) KeloConfig->MapData = std::make_shared<::MapData>();
}

bool KeloSave::SaveKeloConfig() {
    if (!KeloConfig) {
        engine::log::error("[KeloSave] - no record has been loaded: nothing saved");
        return false;
    }
    engine::SettingsStore* s = store();
    if (!s) {
        engine::log::error("[KeloSave] - no settings store: the record was not saved");
        return false;
    }
    if (_keptAside) {
        // The original goes aside first; if that fails it must not be overwritten.
        if (!s->setString(CorruptKey, *_keptAside)) {
            engine::log::error("[KeloSave] - the stored record could not be kept aside: nothing saved");
            return false;
        }
        // Cleared only once the copy is stored: a failed attempt is tried again at the next save,
        // and a successful one is not repeated.
        _keptAside.reset();
    }
    if (!s->setString(Key, JsonUtils::ExportDataString(*KeloConfig))) {
        engine::log::error("[KeloSave] - the record could not be saved");
        return false;
    }
    return true;
}

void KeloSave::FirstRun(const std::vector<int>& mapIds) {
    LoadKeloConfig();
    // True means the set-up is already done, so a returning player leaves here with the record
    // loaded and no hook run.
    if (KeloConfig->IsFirst) return;
    // The set-up's writes reach the disk together, before it returns: a first launch waits on one
    // commit instead of one per write, and an interrupted one leaves none of them half done.
    engine::SettingsStore::Transaction together(store());
    for (const auto& hook : FirstRunHooks)
        if (hook) hook();
    for (int id : mapIds) MapModels::Unlock(id);
    // The flag is set last and saved inside the transaction, so it reaches the disk only together
    // with the rest of the set-up.
    SetFirst();
    if (!together.commit()) engine::log::error("[KeloSave] - the first-run set-up could not be saved");
}

void KeloSave::Init() {
    FirstRun({0});
}

// Unlocks the whole catalogue, but only on a record not yet set up; once Init has saved its flag,
// FirstRun returns before reaching the unlocks.
void KeloSave::InitTest() {
    std::vector<int> all;
    for (const MapConfig& c : MapModels::DataList()) all.push_back(c.Id);
    FirstRun(all);
}

void KeloSave::SetFirst() {
    if (!KeloConfig) {
        engine::log::error("[KeloSave] - SetFirst: no record has been loaded");
        return;
    }
    KeloConfig->IsFirst = true;
    SaveKeloConfig();
}

void KeloSave::RemoveAds() {
    if (!KeloConfig) {
        engine::log::error("[KeloSave] - RemoveAds: no record has been loaded");
        return;
    }
    // Changed in memory first, so the flag holds for this session even if the save below fails.
    KeloConfig->IsRemoveAds = true;
    SaveKeloConfig();
}
