#pragma once
#include <memory>
#include <vector>

#include "game/saved/MapOwner.h"

/// The unlocked maps and their progress.
struct MapData {
    /// One entry per unlocked map, in unlock order, never two with the same id. Shared, so that a
    /// reference kept elsewhere (the current map of a run) sees later progress.
    std::vector<std::shared_ptr<MapOwner>> Owners;
};
