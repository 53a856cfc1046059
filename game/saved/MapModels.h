#pragma once
#include <memory>
#include <vector>

#include "game/saved/MapConfig.h"
#include "game/saved/MapData.h"

/// The fixed map catalogue, and the player's progress on the maps in the saved record.
class MapModels {
public:
    /// Every map, in catalogue order; built on first use.
    static const std::vector<MapConfig>& DataList();
    /// The live `MapData` of the saved record (null before it is loaded).
    static std::shared_ptr<MapData> GetData();
    /// The catalogue entry with that id, or null.
    static const MapConfig* GetConfig(int id);
    /// The live saved entry of that map, or null when it is locked.
    static std::shared_ptr<MapOwner> GetOwner(int id);
    static bool IsUnlock(int id);
    /// Unlocks at difficulty level 0 and saves; nothing at all for a map already unlocked.
    static void Unlock(int id);
    /// One difficulty level up, never past the map's last, and saves. A map that is not unlocked
    /// (or not in the catalogue) is left alone, with a log line, and nothing is saved.
    static void PassPlay(int id);
    static std::vector<MapConfig> GetConfigChaseList();
    static std::vector<MapConfig> GetConfigHunterList();
};
