#pragma once
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "game/saved/GameData.h"
#include "game/saved/MapData.h"

/// The whole saved record, stored as one JSON text under "keloConfig". The two sub-records are
/// null when a stored record lacks them; loading fills them in.
struct KeloConfig {
    std::shared_ptr<::GameData> GameData;
    std::shared_ptr<::MapData> MapData;
    bool IsRemoveAds = false;
    /// True once the first-run set-up has been done.
    bool IsFirst = false;
};

/// Members named after the fields, in field order; a null sub-record is left out.
void to_json(nlohmann::ordered_json& j, const KeloConfig& v);
/// Members matched by name, a missing (or null) member leaving its field at the default. Anything
/// that is not of the record's shape throws `JsonShapeError` naming the member, before a single
/// field of `v` is touched.
void from_json(const nlohmann::ordered_json& j, KeloConfig& v);
