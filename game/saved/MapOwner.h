#pragma once
#include "kit/utils/JsonUtils.h"

/// The saved progress on one unlocked map: its id and its current difficulty level.
struct MapOwner {
    int Id = 0;
    int PlayId = 0;
    bool operator==(const MapOwner&) const = default;
};

NR_JSON_RECORD(MapOwner, Id, PlayId)
