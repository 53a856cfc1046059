/*
 * Pins down the player's saved record as exact JSON through first launch, loading, mending,
 * changes and saving. Each test first builds a `Profile`, which clears the process-wide record and
 * hooks, then stores a text, loads it and compares three views: the stored text, the record in
 * memory and whether anything was committed to the file. Loading and saving are kept apart
 * throughout: a load may fill in or mend the record in memory, but the file changes only at a
 * later save or first-run set-up. The last test covers the switches kept under their own keys.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "engine/core/Log.h"
#include "game/saved/GameModels.h"
#include "game/saved/GameSave.h"
#include "game/saved/KeloSave.h"
#include "game/saved/MapModels.h"
#include "kit/utils/JsonUtils.h"
#include "tests/game/saved/Profile.h"

namespace {

using test::kFirstRunRecord;
using test::kFreshRecord;

// The record in memory as text. It dereferences `KeloConfig`, so a load must have come first.
std::string live() {
    return JsonUtils::ExportDataString(*KeloSave::KeloConfig);
}

TEST(KeloSave, FirstLaunchSetsUpOnceAndLaterLaunchesWriteNothing) {
    test::Profile p;
    int hookRuns = 0;
    // A value the hook cannot plausibly produce, so the check for 0 also proves that the hook
    // assigned it.
    size_t ownersAtHook = 99;
    // Added after the profile is built, because its constructor clears the hooks.
    KeloSave::FirstRunHooks.push_back([&] {
        ++hookRuns;
        ownersAtHook = MapModels::GetData()->Owners.size();
    });
    KeloSave::Init();
    EXPECT_EQ(p.stored(), kFirstRunRecord);
    EXPECT_EQ(p.prefs().keys(), std::vector<std::string>{"keloConfig"});
    EXPECT_EQ(hookRuns, 1);
    EXPECT_EQ(ownersAtHook, 0u) << "the hooks run before map 0 is unlocked";

    // Moves the record away from its first-run text, so a set-up repeated by a later launch would
    // show as lost money.
    GameModels::SetMoney(4);
    const std::string progressed = p.stored();
    for (int launch = 0; launch < 2; ++launch) {
        p.relaunch();
        // `relaunch` cleared the hooks. Without adding one again, `hookRuns` would stay at 1 even
        // if set-up ran twice.
        KeloSave::FirstRunHooks.push_back([&] { ++hookRuns; });
        // Watching starts after the relaunch, so only commits made by `Init` count.
        p.watch();
        KeloSave::Init();
        EXPECT_FALSE(p.written()) << "launch " << launch;
        EXPECT_EQ(p.stored(), progressed);
        EXPECT_EQ(live(), progressed);
    }
    EXPECT_EQ(hookRuns, 1);
}

TEST(KeloSave, DeveloperSetUpUnlocksEveryMapInCatalogueOrder) {
    test::Profile p;
    KeloSave::InitTest();
    EXPECT_EQ(p.stored(),
              R"({"GameData":{"Money":0},"MapData":{"Owners":[{"Id":0,"PlayId":0},{"Id":1,"PlayId":0},)"
              R"({"Id":2,"PlayId":0},{"Id":3,"PlayId":0},{"Id":4,"PlayId":0},{"Id":50,"PlayId":0},)"
              R"({"Id":51,"PlayId":0}]},"IsRemoveAds":false,"IsFirst":true})");

    // Once set up, neither set-up unlocks anything more.
    p.storeRecord(kFirstRunRecord);
    // The stored record already has `IsFirst` true, which marks set-up as done, so the six other
    // maps stay locked.
    KeloSave::InitTest();
    EXPECT_EQ(p.stored(), kFirstRunRecord);
}

TEST(KeloSave, MoneyIsClampedAndEveryChangeIsSaved) {
    struct Case {
        int start;
        int delta;
        int expected;
    };
    // Negative balances are mended to 0 on load, before the delta is added: -4 with 6 gives 6, not
    // 2. INT_MAX - 1 plus 5 would be 2147483651, beyond an int, and stops at 2147483647. 10 plus
    // INT_MIN stops at 0.
    const Case cases[] = {
        {3, -5, 0},
        {3, 0, 3},
        {0, -1, 0},
        {5, 2, 7},
        {-4, 0, 0},
        {-4, 6, 6},
        {INT_MAX - 1, 5, INT_MAX},
        {10, INT_MIN, 0},
        {INT_MIN, -1, 0},
    };
    test::Profile p;
    for (const Case& c : cases) {
        p.storeRecord(R"({"GameData":{"Money":)" + std::to_string(c.start) + R"(},"IsFirst":true})");
        KeloSave::LoadKeloConfig();
        // Comes after the load, which would otherwise find "stale" unreadable. It makes a save
        // visible even where the balance stays the same, as with 3 + 0.
        p.makeStale();
        GameModels::SetMoney(c.delta);
        const std::string where = std::to_string(c.start) + " + " + std::to_string(c.delta);
        EXPECT_EQ(GameModels::GetData()->Money, c.expected) << where;
        EXPECT_EQ(p.stored(), R"({"GameData":{"Money":)" + std::to_string(c.expected) +
                                  R"(},"MapData":{"Owners":[]},"IsRemoveAds":false,"IsFirst":true})")
            << where;
    }
    // The last case left a balance of 0: a price equal to the balance is affordable, one above it
    // is not.
    EXPECT_TRUE(GameModels::IsEnoughMoney(0));
    EXPECT_FALSE(GameModels::IsEnoughMoney(1));
}

TEST(KeloSave, PartialRecordsAreFilledInOnLoadButNotWrittenBack) {
    struct Case {
        const char* stored;
        const char* loaded;
    };
    // Absent fields take their defaults, and a null sub-record counts as absent. Unknown fields
    // are dropped from memory, key order and white space do not matter, and an empty owner `{}`
    // becomes map 0 at level 0.
    const Case cases[] = {
        {"{}", R"({"GameData":{"Money":0},"MapData":{"Owners":[]},"IsRemoveAds":false,"IsFirst":false})"},
        {R"({"GameData":{"Money":4},"IsFirst":true})",
         R"({"GameData":{"Money":4},"MapData":{"Owners":[]},"IsRemoveAds":false,"IsFirst":true})"},
        {R"({"MapData":{"Owners":[{"Id":4,"PlayId":2}]},"IsRemoveAds":true})",
         R"({"GameData":{"Money":0},"MapData":{"Owners":[{"Id":4,"PlayId":2}]},"IsRemoveAds":true,"IsFirst":false})"},
        {"{ \"IsFirst\" : true ,\n\t\"MapData\" : { \"Owners\" : [ { \"PlayId\" : 3 , \"Id\" : 1 } , {} ] } "
         "}",
         R"({"GameData":{"Money":0},"MapData":{"Owners":[{"Id":1,"PlayId":3},{"Id":0,"PlayId":0}]},"IsRemoveAds":false,"IsFirst":true})"},
        {R"({"GameData":null,"MapData":null,"IsFirst":true})",
         R"({"GameData":{"Money":0},"MapData":{"Owners":[]},"IsRemoveAds":false,"IsFirst":true})"},
        {R"({"GameData":{"Money":2,"Gems":9},"Extra":[1,{"a":"b"}],"IsFirst":true})",
         R"({"GameData":{"Money":2},"MapData":{"Owners":[]},"IsRemoveAds":false,"IsFirst":true})"},
    };
    test::Profile p;
    for (const Case& c : cases) {
        p.storeRecord(c.stored);
        engine::log::Capture logs;
        // Must follow `storeRecord`, whose own write would otherwise be reported as one made by
        // the load.
        p.watch();
        KeloSave::LoadKeloConfig();
        EXPECT_EQ(live(), c.loaded) << c.stored;
        EXPECT_FALSE(p.written()) << c.stored;
        // Filling in defaults is normal loading and stays silent, unlike mending.
        EXPECT_TRUE(logs.lines().empty()) << c.stored;
        EXPECT_EQ(p.stored(), c.stored);
    }
}

// The loader mends what the import would refuse, says so, plays only the mended record and keeps
// the original text aside at the first save; loading alone still writes nothing.
TEST(KeloSave, ABrokenRecordIsMendedOnLoadAndItsOriginalKeptAside) {
    struct Case {
        const char* name;
        const char* stored;
        const char* loaded;
        // How many "was mended" lines the load must log, one for each repair.
        size_t mends;
    };
    // Owners with an unknown id are dropped, levels are clamped to 0 to 9, and of two owners with
    // the same id the first stays. The last case needs four repairs: money -1 becomes 0, id -1 is
    // dropped, level 99 becomes 9 and the second entry for map 3 goes.
    const Case cases[] = {
        {"negative money", R"({"GameData":{"Money":-5},"IsFirst":true})",
         R"({"GameData":{"Money":0},"MapData":{"Owners":[]},"IsRemoveAds":false,"IsFirst":true})", 1},
        {"an unknown map",
         R"({"MapData":{"Owners":[{"Id":0,"PlayId":2},{"Id":7,"PlayId":1}]},"IsFirst":true})",
         R"({"GameData":{"Money":0},"MapData":{"Owners":[{"Id":0,"PlayId":2}]},"IsRemoveAds":false,"IsFirst":true})",
         1},
        {"levels outside 0 to 9",
         R"({"MapData":{"Owners":[{"Id":0,"PlayId":10},{"Id":50,"PlayId":-3}]},"IsFirst":true})",
         R"({"GameData":{"Money":0},"MapData":{"Owners":[{"Id":0,"PlayId":9},{"Id":50,"PlayId":0}]},"IsRemoveAds":false,"IsFirst":true})",
         2},
        {"a map owned twice",
         R"({"MapData":{"Owners":[{"Id":1,"PlayId":4},{"Id":0,"PlayId":0},{"Id":1,"PlayId":9}]},"IsFirst":true})",
         R"({"GameData":{"Money":0},"MapData":{"Owners":[{"Id":1,"PlayId":4},{"Id":0,"PlayId":0}]},"IsRemoveAds":false,"IsFirst":true})",
         1},
        {"everything at once",
         R"({"GameData":{"Money":-1},"MapData":{"Owners":[{"Id":-1},{"Id":3,"PlayId":99},{"Id":3}]},"IsFirst":true})",
         R"({"GameData":{"Money":0},"MapData":{"Owners":[{"Id":3,"PlayId":9}]},"IsRemoveAds":false,"IsFirst":true})",
         4},
    };
    test::Profile p;
    for (const Case& c : cases) {
        p.storeRecord(c.stored);
        // The cases share one profile. Removing the copy kept by the previous case ensures that
        // the one found below comes from this case.
        p.prefs().deleteKey(KeloSave::CorruptKey);
        engine::log::Capture logs;
        p.watch();
        // `IsFirst` is true in each case, so `Init` loads without running set-up and has nothing
        // to write.
        KeloSave::Init();
        EXPECT_EQ(live(), c.loaded) << c.name;
        EXPECT_FALSE(p.written()) << c.name << ": loading alone writes nothing";
        EXPECT_EQ(logs.count("was mended"), c.mends) << c.name;
        EXPECT_EQ(logs.count("kept under"), 1u) << c.name;
        for (const auto& o : MapModels::GetData()->Owners) {
            // Stops the test on a missing entry, which the next line would dereference.
            ASSERT_NE(MapModels::GetConfig(o->Id), nullptr) << c.name;
            EXPECT_LT(o->PlayId, static_cast<int>(MapModels::GetConfig(o->Id)->MapPlays.size())) << c.name;
        }

        // The first save after a mended load. It must put the original aside before the mended
        // text replaces it.
        GameModels::SetMoney(2);
        EXPECT_EQ(p.prefs().getString(KeloSave::CorruptKey), c.stored) << c.name;
        // A second save must leave the kept copy alone, or the mended record would overwrite the
        // original.
        GameModels::SetMoney(1);
        EXPECT_EQ(p.prefs().getString(KeloSave::CorruptKey), c.stored) << c.name << ": kept aside once";
    }
}

// Set-up depends on `IsFirst` alone, not on whether any map is owned, so even map 0 stays locked
// here.
TEST(KeloSave, MissingMapDataAfterTheFirstRunUnlocksNothing) {
    test::Profile p;
    p.storeRecord(R"({"GameData":{"Money":4},"IsFirst":true})");
    p.watch();
    KeloSave::Init();
    EXPECT_FALSE(p.written());
    EXPECT_TRUE(MapModels::GetData()->Owners.empty());
    EXPECT_FALSE(MapModels::IsUnlock(0));
    // The argument is added to the balance, 4 + 1 = 5, and this save also writes out the filled-in
    // map data.
    GameModels::SetMoney(1);
    EXPECT_EQ(p.stored(),
              R"({"GameData":{"Money":5},"MapData":{"Owners":[]},"IsRemoveAds":false,"IsFirst":true})");
}

TEST(KeloSave, UnreadableRecordsLoadFreshAndAreKeptAsideBeforeTheyAreReplaced) {
    struct Case {
        std::string name;
        std::string text;
        // When set, the record is stored as an integer value instead of text, and the kept copy
        // must be its decimal form.
        std::optional<long long> asInteger = std::nullopt;
    };
    const std::string megabyte(1 << 20, 'x');
    // 100,000 nested lists, enough to exhaust the stack of a parser that calls itself once per
    // level.
    const std::string deep = std::string(100'000, '[') + std::string(100'000, ']');
    // Each of these makes the whole record unreadable; no valid part is salvaged. Types are
    // strict: 1.0 is no level though its value is whole, and 2147483648 is one above the largest
    // int. Null is refused for money or an owner, although a null sub-record loads as absent.
    const Case cases[] = {
        {"not JSON", "not json"},
        {"truncated", R"({"GameData":{"Money":3},"MapData":{"Owners":[{"Id":0,"Pla)"},
        {"a list", "[1,2]"},
        {"a string", R"("keloConfig")"},
        {"null", "null"},
        {"money as text", R"({"GameData":{"Money":"3"}})"},
        {"money as fraction", R"({"GameData":{"Money":3.5}})"},
        {"money as flag", R"({"GameData":{"Money":true}})"},
        {"money null", R"({"GameData":{"Money":null}})"},
        {"flag as number", R"({"IsFirst":1})"},
        {"flag as text", R"({"IsRemoveAds":"false"})"},
        {"sub-record as number", R"({"GameData":5})"},
        {"sub-record as list", R"({"MapData":[]})"},
        {"owners as object", R"({"MapData":{"Owners":{}}})"},
        {"owner as number", R"({"MapData":{"Owners":[5]}})"},
        {"owner null", R"({"MapData":{"Owners":[null]}})"},
        {"id as text", R"({"MapData":{"Owners":[{"Id":"0","PlayId":0}]}})"},
        {"level as fraction", R"({"MapData":{"Owners":[{"Id":0,"PlayId":1.0}]}})"},
        {"money above 32 bits", R"({"GameData":{"Money":2147483648}})"},
        {"money below 32 bits", R"({"GameData":{"Money":-2147483649}})"},
        {"money beyond 64 bits", R"({"GameData":{"Money":99999999999999999999999}})"},
        {"money beyond a double", R"({"GameData":{"Money":1e400}})"},
        {"level at 2^64-1", R"({"MapData":{"Owners":[{"Id":0,"PlayId":18446744073709551615}]}})"},
        {"a megabyte of text", megabyte},
        {"a megabyte string as money", R"({"GameData":{"Money":")" + megabyte + R"("}})"},
        {"deep nesting", R"({"GameData":)" + deep + "}"},
        {"bad UTF-8", "{\"Name\":\"\xff\xfe\",\"IsFirst\":true}"},
        {"an integer", "", 5},
    };
    test::Profile p;
    for (const Case& c : cases) {
        const std::string original = c.asInteger ? std::to_string(*c.asInteger) : c.text;
        if (c.asInteger)
            p.prefs().setInt(KeloSave::Key, *c.asInteger);
        else
            p.prefs().setString(KeloSave::Key, c.text);
        // An older copy is already in place, so the check below proves that the newest unreadable
        // original replaces it.
        p.prefs().setString(KeloSave::CorruptKey, "an older kept copy");
        p.relaunch();

        engine::log::Capture logs;
        p.watch();
        KeloSave::LoadKeloConfig();
        EXPECT_EQ(live(), kFreshRecord) << c.name;
        EXPECT_FALSE(p.written()) << c.name << ": loading alone writes nothing";
        EXPECT_EQ(logs.lines().size(), 1u) << c.name;
        EXPECT_TRUE(logs.contains("cannot be read")) << c.name;
        // Keeps the log line short even for the megabyte records, so the text cannot be echoed in
        // full. The conditional avoids calling `front()` on an empty list.
        EXPECT_LT(logs.lines().empty() ? 0 : logs.lines().front().size(), 1000u) << c.name;

        // Loads the same text again, hence the second log line. The fresh record has `IsFirst`
        // false, so set-up runs and saves, putting the original aside first.
        KeloSave::Init();
        EXPECT_EQ(p.stored(), kFirstRunRecord) << c.name;
        EXPECT_EQ(p.prefs().getString(KeloSave::CorruptKey), original) << c.name;
        EXPECT_EQ(logs.lines().size(), 2u) << c.name << ": one line per load";
    }
}

TEST(KeloSave, FlagsChangeTheRecordAndSaveAtOnce) {
    test::Profile p;
    KeloSave::Init();
    // Holding the old record keeps its memory in use, so the reloaded one cannot get the same
    // address and make the comparison below meaningless.
    auto before = KeloSave::KeloConfig;
    KeloSave::RemoveAds();
    EXPECT_EQ(
        p.stored(),
        R"({"GameData":{"Money":0},"MapData":{"Owners":[{"Id":0,"PlayId":0}]},"IsRemoveAds":true,"IsFirst":true})");
    KeloSave::LoadKeloConfig();
    EXPECT_NE(KeloSave::KeloConfig, before) << "loading replaces the whole record";
    EXPECT_TRUE(KeloSave::KeloConfig->IsRemoveAds);
}

TEST(KeloSave, OperationsBeforeTheRecordIsLoadedChangeNothing) {
    test::Profile p;
    engine::log::Capture logs;
    EXPECT_FALSE(KeloSave::SaveKeloConfig());
    GameModels::SetMoney(3);
    MapModels::Unlock(1);
    MapModels::PassPlay(0);
    KeloSave::SetFirst();
    // Without a record even a price of 0 is refused, whereas a loaded balance of 0 affords it.
    EXPECT_FALSE(GameModels::IsEnoughMoney(0));
    EXPECT_EQ(GameModels::GetData(), nullptr);
    // No key at all may appear: a save from this state would store a record that never came from a
    // load.
    EXPECT_TRUE(p.prefs().keys().empty());
    EXPECT_TRUE(logs.contains("no record has been loaded"));
}

TEST(GameSave, OnlyAStoredOneIsOn) {
    test::Profile p;
    using Value = std::optional<engine::SettingsStore::Value>;
    // Only the integer 1 means on. 4294967297 is 2^32 + 1, which would become 1 if cut to 32 bits,
    // and the text "1" does not count either.
    const std::pair<Value, bool> cases[] = {
        {std::nullopt, false}, {1LL, true},           {0LL, false}, {2LL, false},
        {-1LL, false},         {4294967297LL, false}, {"1", false}, {"on", false},
    };
    const char* keys[] = {GameSave::BloodKey, GameSave::SlowMotionKey, GameSave::RatingKey};
    for (const auto& [value, on] : cases) {
        for (const char* key : keys) {
            // Clears the previous case's value. For the empty case neither branch below stores
            // anything, so the key is really absent.
            p.prefs().deleteKey(key);
            if (value && std::holds_alternative<long long>(*value))
                p.prefs().setInt(key, std::get<long long>(*value));
            if (value && std::holds_alternative<std::string>(*value))
                p.prefs().setString(key, std::get<std::string>(*value));
        }
        EXPECT_EQ(GameSave::IsBloodOn(), on);
        EXPECT_EQ(GameSave::IsSlowMotion(), on);
        EXPECT_EQ(GameSave::IsRate(), on);
    }

    // The keys still hold the text "on" from the last case, so switching on must replace a value
    // of another type.
    GameSave::BloodOn();
    GameSave::SlowMotionOn();
    GameSave::Rate();
    EXPECT_EQ(p.prefs().getInt(GameSave::BloodKey), 1);
    EXPECT_EQ(p.prefs().getInt(GameSave::SlowMotionKey), 1);
    EXPECT_TRUE(GameSave::IsRate());
    GameSave::BloodOff();
    GameSave::SlowMotionOff();
    // Compares the stored value itself: switching off writes an integer 0 and does not delete the
    // key.
    EXPECT_EQ(p.prefs().get(GameSave::BloodKey), Value(0LL));
    EXPECT_EQ(p.prefs().get(GameSave::SlowMotionKey), Value(0LL));
    EXPECT_FALSE(GameSave::IsBloodOn());
    EXPECT_FALSE(GameSave::IsSlowMotion());
    EXPECT_FALSE(p.prefs().hasKey(KeloSave::Key)) << "the switches are not part of the record";
}

}  // namespace
