/*
 * Turns the saved record into JSON and back. Reading goes through the tree by hand, checks the
 * type of a member before taking its value, and passes along a path such as MapData.Owners[2].Id,
 * so that the error thrown by wrongShape names the exact place. Numbers are tested here only for
 * being whole and fitting 32 bits; whether they make sense for the game is left to
 * KeloRecordCheck.
 */
#include "game/saved/KeloConfig.h"

#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "kit/utils/JsonUtils.h"

namespace {

using Json = nlohmann::ordered_json;

[[noreturn]] void wrongShape(const std::string& path, const char* what) {
    throw JsonShapeError(path + " must be " + what);
}

/// The member `name` of an object, or null when it is absent.
const Json* member(const Json& object, const char* name) {
    auto it = object.find(name);
    return it == object.end() ? nullptr : &*it;
}

/// Only a JSON integer in the 32-bit range: the library's own reader would also take a boolean or a
/// fraction, and silently wrap a number that is too large.
int readInt(const Json& j, const std::string& path) {
    if (!j.is_number_integer()) wrongShape(path, "a whole number");
    constexpr auto lo = std::numeric_limits<int32_t>::min();
    constexpr auto hi = std::numeric_limits<int32_t>::max();
    // The parser keeps non-negative integers as unsigned and negative ones as signed, so each kind
    // has its own test: 3000000000 is refused here, -3000000000 below. Reading an unsigned value
    // as int64 could turn the largest ones negative, and 2^64 - 1 would pass as -1.
    if (j.is_number_unsigned()) {
        const auto u = j.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) wrongShape(path, "a 32-bit whole number");
        return static_cast<int>(u);
    }
    const auto v = j.get<int64_t>();
    if (v < lo || v > hi) wrongShape(path, "a 32-bit whole number");
    return static_cast<int>(v);
}

bool readBool(const Json& j, const std::string& path) {
    if (!j.is_boolean()) wrongShape(path, "true or false");
    return j.get<bool>();
}

void readObject(const Json& j, const std::string& path) {
    if (!j.is_object()) wrongShape(path, "an object");
}

std::shared_ptr<GameData> readGameData(const Json& j) {
    readObject(j, "GameData");
    auto out = std::make_shared<GameData>();
    if (const Json* m = member(j, "Money")) out->Money = readInt(*m, "GameData.Money");
    return out;
}

std::shared_ptr<MapData> readMapData(const Json& j) {
    readObject(j, "MapData");
    auto out = std::make_shared<MapData>();
    const Json* owners = member(j, "Owners");
    // No Owners member gives map data with an empty list, which is different from having no map
    // data at all.
    if (!owners) return out;
    if (!owners->is_array()) wrongShape("MapData.Owners", "a list");
    out->Owners.reserve(owners->size());
    for (size_t i = 0; i < owners->size(); ++i) {
        const std::string path = "MapData.Owners[" + std::to_string(i) + "]";
        const Json& o = (*owners)[i];
        readObject(o, path);
        auto owner = std::make_shared<MapOwner>();
        if (const Json* m = member(o, "Id")) owner->Id = readInt(*m, path + ".Id");
        if (const Json* m = member(o, "PlayId")) owner->PlayId = readInt(*m, path + ".PlayId");
        out->Owners.push_back(std::move(owner));
    }
    return out;
}

}  // namespace

void to_json(Json& j, const KeloConfig& v) {
    j = Json::object();
    if (v.GameData) j["GameData"] = Json{{"Money", v.GameData->Money}};
    if (v.MapData) {
        Json owners = Json::array();
        // Empty entries are skipped, so the written list can be shorter than the one in memory: an
        // owner, a null and another owner are written as two.
        for (const auto& o : v.MapData->Owners)
            if (o) owners.push_back(Json{{"Id", o->Id}, {"PlayId", o->PlayId}});
        j["MapData"] = Json{{"Owners", std::move(owners)}};
    }
    j["IsRemoveAds"] = v.IsRemoveAds;
    j["IsFirst"] = v.IsFirst;
}

void from_json(const Json& j, KeloConfig& v) {
    if (!j.is_object()) wrongShape("the record", "a JSON object");
    // Filled on the side and moved into v at the very end; a throw from any of the reads below
    // leaves v as it was.
    KeloConfig read;
    // For the two sub-records null counts as absent. The pointer stays null until
    // KeloSave::InitData puts an empty one in its place.
    if (const Json* m = member(j, "GameData"); m && !m->is_null()) read.GameData = readGameData(*m);
    if (const Json* m = member(j, "MapData"); m && !m->is_null()) read.MapData = readMapData(*m);
    if (const Json* m = member(j, "IsRemoveAds")) read.IsRemoveAds = readBool(*m, "IsRemoveAds");
    if (const Json* m = member(j, "IsFirst")) read.IsFirst = readBool(*m, "IsFirst");
    v = std::move(read);
}
