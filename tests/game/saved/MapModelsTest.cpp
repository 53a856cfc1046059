/*
 * Checks the fixed catalogue of maps and the operations that unlock maps and advance their levels.
 * The catalogue needs no profile, while the other tests load a record into a temporary one and
 * look at both the live owners and the stored text. `GameContext::CurrentMapOwner` may share an
 * owner with the record, so progress made through `MapModels` has to change that object in place.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/context/GameContext.h"
#include "game/saved/KeloSave.h"
#include "game/saved/MapModels.h"
#include "kit/utils/JsonUtils.h"
#include "tests/game/saved/Profile.h"

namespace {

using Type = GameEnum::MapType;

std::vector<int> ids(const std::vector<MapConfig>& list) {
    std::vector<int> out;
    for (const auto& c : list) out.push_back(c.Id);
    return out;
}

// Ids in the order the maps were unlocked, which is also the order they are saved in. Needs a
// loaded record.
std::vector<int> ownerIds() {
    std::vector<int> out;
    for (const auto& o : MapModels::GetData()->Owners) out.push_back(o->Id);
    return out;
}

TEST(MapModels, Catalogue) {
    struct Entry {
        int id;
        const char* title;
        Type type;
        int diamond;
    };
    // Ids jump from 4 to 50, so an id is not a position in the list and has to be looked up
    // through `GetConfig`.
    const Entry expected[] = {
        {0, "CITY", Type::Chase, 0},
        {1, "MAZE", Type::Chase, 5},
        {2, "DEATH ROOM", Type::Chase, 10},
        {3, "INDUSTRY", Type::Chase, 15},
        {4, "WINTER", Type::Chase, 5},
        {50, "HUNT DOWN XCP-096", Type::Hunter, 8},
        {51, "HUNT DOWN XCP-100", Type::Hunter, 8},
    };
    // Speeds rise by 0.2 a level, except for the last chase level, which leaps from 14.6 to 18.8.
    const float chaseSpeed[] = {13.0f, 13.2f, 13.4f, 13.6f, 13.8f, 14.0f, 14.2f, 14.4f, 14.6f, 18.8f};
    const float hunterSpeed[] = {8.0f, 8.2f, 8.4f, 8.6f, 8.8f, 9.0f, 9.2f, 9.4f, 9.6f, 9.8f};

    const auto& list = MapModels::DataList();
    // A hard stop, because the loop indexes `expected` by the catalogue's size.
    ASSERT_EQ(list.size(), std::size(expected));
    for (size_t i = 0; i < list.size(); ++i) {
        const MapConfig& c = list[i];
        const Entry& e = expected[i];
        EXPECT_EQ(c.Id, e.id);
        EXPECT_EQ(c.Title, e.title);
        EXPECT_EQ(c.MapType, e.type);
        EXPECT_EQ(c.Diamond, e.diamond);
        // Compares addresses: `GetConfig` must return the catalogue's own entry, not a copy.
        EXPECT_EQ(MapModels::GetConfig(e.id), &c);
        ASSERT_EQ(c.MapPlays.size(), 10u) << e.title;
        for (int level = 0; level < 10; ++level) {
            const MapPlay& play = c.MapPlays[static_cast<size_t>(level)];
            EXPECT_EQ(play.PlayId, level);
            EXPECT_EQ(play.SpeedXcp, e.type == Type::Chase ? chaseSpeed[level] : hunterSpeed[level])
                << e.title;
            // Chase maps go from 8 items at level 0 to 17 at level 9; hunter maps have none.
            EXPECT_EQ(play.NumberItem, e.type == Type::Chase ? 8 + level : 0) << e.title;
        }
    }
    // 5 falls in the gap between the two groups of ids.
    EXPECT_EQ(MapModels::GetConfig(5), nullptr);
    EXPECT_EQ(MapModels::GetConfig(-1), nullptr);
    EXPECT_EQ(ids(MapModels::GetConfigChaseList()), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(ids(MapModels::GetConfigHunterList()), (std::vector<int>{50, 51}));
}

TEST(MapModels, MapsUnlockInAnyOrderOnceEach) {
    test::Profile p;
    KeloSave::Init();
    EXPECT_EQ(ownerIds(), std::vector<int>{0});
    for (const MapConfig& c : MapModels::DataList())
        EXPECT_EQ(MapModels::IsUnlock(c.Id), c.Id == 0) << c.Title;

    // Map 4 is unlocked before map 1 to show that no earlier map is required and that owners are
    // appended, not sorted.
    MapModels::Unlock(4);
    MapModels::Unlock(1);
    EXPECT_EQ(ownerIds(), (std::vector<int>{0, 4, 1}));
    EXPECT_EQ(p.stored(),
              R"({"GameData":{"Money":0},"MapData":{"Owners":[{"Id":0,"PlayId":0},{"Id":4,"PlayId":0},)"
              R"({"Id":1,"PlayId":0}]},"IsRemoveAds":false,"IsFirst":true})");

    // Raises map 4 to level 1, so an unlock that added or reset its entry would show as level 0.
    // `PassPlay` saves, so the stale marker has to come after it.
    MapModels::PassPlay(4);
    p.makeStale();
    MapModels::Unlock(4);
    EXPECT_EQ(p.stored(), "stale") << "unlocking an unlocked map saves nothing";
    EXPECT_EQ(ownerIds(), (std::vector<int>{0, 4, 1}));
    EXPECT_EQ(MapModels::GetOwner(4)->PlayId, 1) << "and keeps its progress";
}

TEST(MapModels, WinsClimbToTheLastLevelAndStayThere) {
    test::Profile p;
    KeloSave::Init();
    // The menu keeps the live entry; progress must show through it without a reload.
    GameContext::CurrentMapOwner = MapModels::GetOwner(0);
    // Nine wins climb from level 0 to level 9; the last three must stay there.
    for (int win = 1; win <= 12; ++win) {
        // Wins 10 to 12 leave the record as it was, so only the marker's disappearance shows that
        // they still save.
        p.makeStale();
        MapModels::PassPlay(0);
        const int level = std::min(win, 9);
        EXPECT_EQ(GameContext::CurrentMapOwner->PlayId, level);
        EXPECT_EQ(p.stored(), R"({"GameData":{"Money":0},"MapData":{"Owners":[{"Id":0,"PlayId":)" +
                                  std::to_string(level) + R"(}]},"IsRemoveAds":false,"IsFirst":true})");
    }

    // A fresh owner, not part of the record (the test mode), is left as it is.
    GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{0, 2});
    // This owner has id 0 too, but `PassPlay` works on the record's own entry and must not touch a
    // detached one with the same id.
    MapModels::PassPlay(0);
    EXPECT_EQ(GameContext::CurrentMapOwner->PlayId, 2);
    EXPECT_EQ(MapModels::GetOwner(0)->PlayId, 9);
    // The context is static and would carry this owner into later tests.
    GameContext::CurrentMapOwner.reset();

    // A stored level beyond the last (a hand-edited record) comes back to the last, not round.
    p.storeRecord(R"({"MapData":{"Owners":[{"Id":0,"PlayId":2147483647}]},"IsFirst":true})");
    KeloSave::LoadKeloConfig();
    // Adding 1 to 2147483647 would overflow an int. Loading has already brought the level down to
    // 9, and the win leaves it there.
    MapModels::PassPlay(0);
    EXPECT_EQ(MapModels::GetOwner(0)->PlayId, 9);
}

TEST(MapModels, PassPlayOnAMapWithoutAnOwnerOrEntryChangesNothing) {
    struct Case {
        const char* record;
        int id;
    };
    // Map 1 is in the catalogue but not owned, and 99 is neither. Map 77 is owned in the stored
    // text but unknown to the catalogue, so loading drops it and leaves no owner to advance.
    const Case cases[] = {
        {R"({"MapData":{"Owners":[{"Id":0,"PlayId":3}]},"IsFirst":true})", 1},
        {R"({"MapData":{"Owners":[{"Id":0,"PlayId":3}]},"IsFirst":true})", 99},
        {R"({"MapData":{"Owners":[{"Id":77,"PlayId":3}]},"IsFirst":true})", 77},
    };
    test::Profile p;
    for (const Case& c : cases) {
        p.storeRecord(c.record);
        KeloSave::LoadKeloConfig();
        // Taken after the load, so repairs made while loading are not mistaken for changes by
        // `PassPlay`.
        const std::string before = JsonUtils::ExportDataString(*KeloSave::KeloConfig);
        engine::log::Capture logs;
        p.makeStale();
        MapModels::PassPlay(c.id);
        EXPECT_EQ(p.stored(), "stale") << c.record << " / " << c.id;
        EXPECT_EQ(JsonUtils::ExportDataString(*KeloSave::KeloConfig), before);
        // The call changes nothing but is not silent: exactly one log line mentions it.
        EXPECT_EQ(logs.count("PassPlay"), 1u);
    }
}

}  // namespace
