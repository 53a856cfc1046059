#pragma once
#include <string>
#include <vector>

#include "game/context/GameEnum.h"
#include "game/saved/MapPlay.h"

/// One entry of the map catalogue.
struct MapConfig {
    /// Also the number of the map's template "Map_<Id>" and the key of its saved owner.
    int Id = 0;
    std::string Title;
    /// The unlock price in diamonds.
    int Diamond = 0;
    /// The ten difficulty levels, `PlayId` 0 to 9 in order.
    std::vector<MapPlay> MapPlays;
    GameEnum::MapType MapType = GameEnum::MapType::Chase;
};
