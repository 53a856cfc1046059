/*
 * Holds the fixed map table and reads and changes the player's progress on it in the live saved
 * record. Catalogue lookups go through DataList, while owner lookups fetch the record's MapData on
 * each call, so they follow a reload. Unlock and PassPlay change that live data first and then
 * have KeloSave store the whole record.
 */
#include "game/saved/MapModels.h"

#include <algorithm>
#include <array>

#include "engine/core/Log.h"
#include "game/saved/KeloSave.h"

namespace {

std::vector<MapPlay> levels(const std::array<float, 10>& speeds, const std::array<int, 10>& items) {
    std::vector<MapPlay> out;
    // PlayId is the index, so speeds[i] and items[i] describe level i.
    for (int i = 0; i < 10; ++i) out.push_back({i, speeds[i], items[i]});
    return out;
}

std::vector<MapConfig> buildCatalogue() {
    // The last Chase level jumps to 18.8, far above the steady 0.2 steps before it.
    const auto chase = levels({13.0f, 13.2f, 13.4f, 13.6f, 13.8f, 14.0f, 14.2f, 14.4f, 14.6f, 18.8f},
                              {8, 9, 10, 11, 12, 13, 14, 15, 16, 17});
    // The empty item list zero-fills the array, which gives every Hunter level a NumberItem of 0.
    const auto hunter = levels({8.0f, 8.2f, 8.4f, 8.6f, 8.8f, 9.0f, 9.2f, 9.4f, 9.6f, 9.8f}, {});
    using T = GameEnum::MapType;
    return {
        {0, "CITY", 0, chase, T::Chase},
        {1, "MAZE", 5, chase, T::Chase},
        {2, "DEATH ROOM", 10, chase, T::Chase},
        {3, "INDUSTRY", 15, chase, T::Chase},
        {4, "WINTER", 5, chase, T::Chase},
        {50, "HUNT DOWN XCP-096", 8, hunter, T::Hunter},
        {51, "HUNT DOWN XCP-100", 8, hunter, T::Hunter},
    };
}

std::vector<MapConfig> ofType(GameEnum::MapType type) {
    std::vector<MapConfig> out;
    for (const MapConfig& c : MapModels::DataList())
        if (c.MapType == type) out.push_back(c);
    return out;
}

}  // namespace

const std::vector<MapConfig>& MapModels::DataList() {
    // Built once and never changed, so the pointers GetConfig hands out stay valid.
    static const std::vector<MapConfig> list = buildCatalogue();
    return list;
}

std::shared_ptr<MapData> MapModels::GetData() {
    return KeloSave::KeloConfig ? KeloSave::KeloConfig->MapData : nullptr;
}

const MapConfig* MapModels::GetConfig(int id) {
    for (const MapConfig& c : DataList())
        if (c.Id == id) return &c;
    return nullptr;
}

std::shared_ptr<MapOwner> MapModels::GetOwner(int id) {
    auto data = GetData();
    if (!data) return nullptr;
    for (const auto& o : data->Owners)
        if (o && o->Id == id) return o;
    return nullptr;
}

bool MapModels::IsUnlock(int id) {
    return GetOwner(id) != nullptr;
}

void MapModels::Unlock(int id) {
    auto data = GetData();
    if (!data) {
        engine::log::error("[MapModels] - Unlock({}): no record has been loaded", id);
        return;
    }
    // Keeps ids unique in Owners and a repeated unlock from resetting progress to level 0.
    if (IsUnlock(id)) return;
    data->Owners.push_back(std::make_shared<MapOwner>(MapOwner{id, 0}));
    KeloSave::SaveKeloConfig();
}

void MapModels::PassPlay(int id) {
    auto owner = GetOwner(id);
    const MapConfig* config = GetConfig(id);
    if (!owner || !config || config->MapPlays.empty()) {
        engine::log::warn("[MapModels] - PassPlay({}): {}; nothing changed", id,
                          !owner ? "the map is not unlocked" : "the map is not in the catalogue");
        return;
    }
    int last = config->MapPlays.front().PlayId;
    for (const MapPlay& p : config->MapPlays) last = std::max(last, p.PlayId);
    // With levels 0 to 9, 8 becomes 9, 9 stays 9, and a stored 12 is pulled back to 9.
    owner->PlayId = owner->PlayId >= last ? last : owner->PlayId + 1;
    KeloSave::SaveKeloConfig();
}

std::vector<MapConfig> MapModels::GetConfigChaseList() {
    return ofType(GameEnum::MapType::Chase);
}

std::vector<MapConfig> MapModels::GetConfigHunterList() {
    return ofType(GameEnum::MapType::Hunter);
}
