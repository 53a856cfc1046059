/*
 * Holds a saved record against the map catalogue. Problems and Repair share one pass, whose flag
 * decides whether a fault is only reported or also mended, so the two agree on what a fault is. A
 * missing sub-record is not one.
 */
#include "game/saved/KeloRecordCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "game/saved/MapModels.h"

std::vector<std::string> KeloRecordCheck::Problems(const KeloConfig& record) {
    // The check only reads when it does not repair; the copy shares the owners it looks at.
    KeloConfig look = record;
    return Check(look, false);
}

std::vector<std::string> KeloRecordCheck::Repair(KeloConfig& record) {
    return Check(record, true);
}

std::vector<std::string> KeloRecordCheck::Check(KeloConfig& record, bool repair) {
    std::vector<std::string> faults;
    if (record.GameData && record.GameData->Money < 0) {
        faults.push_back(fmt::format("GameData.Money is {}; it must be 0 or more{}", record.GameData->Money,
                                     repair ? " (set to 0)" : ""));
        if (repair) record.GameData->Money = 0;
    }
    if (!record.MapData) return faults;
    std::vector<std::shared_ptr<MapOwner>> kept;
    std::set<int> seen;
    const auto& owners = record.MapData->Owners;
    for (size_t i = 0; i < owners.size(); ++i) {
        const std::string path = fmt::format("MapData.Owners[{}]", i);
        if (!owners[i]) {
            faults.push_back(path + " is empty" + (repair ? " (dropped)" : ""));
            continue;
        }
        const MapOwner& o = *owners[i];
        const MapConfig* map = MapModels::GetConfig(o.Id);
        if (!map) {
            faults.push_back(fmt::format("{}.Id {} is not a map of the catalogue{}", path, o.Id,
                                         repair ? " (dropped)" : ""));
            continue;
        }
        // Keeps the first entry of a map: for the ids 0, 3, 0 the fault is Owners[2].
        if (!seen.insert(o.Id).second) {
            faults.push_back(fmt::format("{}.Id {} is unlocked twice{}", path, o.Id,
                                         repair ? " (the later entry dropped)" : ""));
            continue;
        }
        // Takes the last listed level as the highest, so the catalogue must list them in rising
        // order. With a last level of 4, a 7 becomes 4 and a -1 becomes 0; a map without levels
        // allows only 0.
        const int last = map->MapPlays.empty() ? 0 : map->MapPlays.back().PlayId;
        if (o.PlayId < 0 || o.PlayId > last) {
            const int mended = std::clamp(o.PlayId, 0, last);
            // The message is built before the repair because o is the very object changed below,
            // and the line has to show the old value.
            faults.push_back(fmt::format("{}.PlayId {} is not a level from 0 to {}{}", path, o.PlayId, last,
                                         repair ? fmt::format(" (set to {})", mended) : ""));
            if (repair) owners[i]->PlayId = mended;
        }
        kept.push_back(owners[i]);
    }
    // Replaced only after the loop, which walks this same list through a reference and numbers its
    // messages by the original positions.
    if (repair) record.MapData->Owners = std::move(kept);
    return faults;
}
