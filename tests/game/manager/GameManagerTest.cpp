// The game manager at the creation of the game scene: the map it loads, and the test mode's
// fresh profile, which it never takes from a player's profile unless told to.
#include "game/manager/GameManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "game/context/GameContext.h"
#include "game/manager/GameplayTypes.h"
#include "game/saved/KeloSave.h"
#include "tests/support/TestSupport.h"

namespace {

// A resource root with two small maps and a game scene whose manager is configured by the case.
struct Scene {
    test::TempDir dir;
    // Opened from a path under dir, so dir must stay declared above it. The world borrows this
    // pointer without owning it, so it is declared below and is destroyed first.
    std::unique_ptr<engine::SettingsStore> store =
        engine::SettingsStore::open(dir.path() / "profile.db").valueOr(nullptr);
    std::unique_ptr<engine::World> world;

    // The types are registered before any scene is read, because the scene file names its
    // component by the string "GameManager". Only maps 3 and 50 get a template here, so any other
    // id stands for a missing one.
    Scene() {
        registerGameplayTypes(engine::TypeRegistry::global());
        dir.write("Map_3.json", R"({"name": "Harbour", "children": [{"name": "Quay"}]})");
        dir.write("Map_50.json", R"({"name": "Warehouse"})");
    }
    // Splices managerFields straight after the component's type, so it must be empty or begin with
    // a comma, as in `, "IsTest": true`. A failed load ends only this function, not the calling
    // test. The one frame at the end lets the loaded manager run before the caller looks at the
    // results.
    void start(const std::string& managerFields) {
        dir.write("scenes/GameScene.json", R"({"objects": [{"name": "GameManager", "components": [
            {"type": "GameManager")" + managerFields +
                                               "}]}]}");
        world = std::make_unique<engine::World>(engine::WorldOptions{dir.path(), store.get()});
        ASSERT_TRUE(world->loadSceneNow("GameScene"));
        world->frame(1.0 / 60.0);
    }
    // Gives the first root of that name, or null when there is none, which the cases use as proof
    // that a map was not loaded.
    engine::GameObject* root(const std::string& name) const {
        for (engine::GameObject* r : world->roots())
            if (r->name() == name) return r;
        return nullptr;
    }
};

class GameManagerTest : public ::testing::Test {
protected:
    // These are statics that outlive a world. Left set, a chosen map or a wipe permission would
    // leak into the next test, and the case without a chosen map depends on finding none.
    void TearDown() override {
        GameContext::CurrentMapOwner.reset();
        GameContext::CurrentWeaponType = GameEnum::WeaponType::None;
        GameManager::AllowWipeProfile = false;
    }
};

TEST_F(GameManagerTest, LoadsTheChosenMapsTemplateActiveAtTheRootAndArmsTheGun) {
    struct Case {
        int mapId;
        const char* loaded;  // null: nothing
    };
    // Maps 3 and 50 have template files written by Scene, map 4 has none and so takes the error
    // branch.
    for (const Case& c : std::vector<Case>{{3, "Map_3"}, {50, "Map_50"}, {4, nullptr}}) {
        Scene s;
        GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{c.mapId, 0});
        // Capturing begins before start(), since the load and the first frame happen inside it.
        engine::log::Capture logs;
        s.start("");
        EXPECT_EQ(GameContext::CurrentWeaponType, GameEnum::WeaponType::Gun);
        EXPECT_FALSE(GameManager::Instance().IsEndGame);
        engine::GameObject* map = c.loaded ? s.root(c.loaded) : nullptr;
        if (!c.loaded) {
            // The one root left is the GameManager object from the scene file itself.
            EXPECT_EQ(s.world->roots().size(), 1u) << "a map without a template loads nothing";
            EXPECT_EQ(logs.count("the map template \"Map_4\" is missing"), 1u) << "it is an error, said once";
            EXPECT_EQ(GameManager::MissingMap, "Map_4");
            continue;
        }
        EXPECT_TRUE(GameManager::MissingMap.empty());
        ASSERT_TRUE(map) << c.loaded;
        EXPECT_TRUE(map->activeSelf());
        EXPECT_EQ(map->parent(), nullptr);
    }
}

TEST_F(GameManagerTest, WithoutAChosenMapNothingIsLoadedAndTheReasonIsLogged) {
    // No owner is set here: the pointer is null because each test's TearDown resets it.
    Scene s;
    engine::log::Capture log;
    s.start("");
    EXPECT_EQ(s.world->roots().size(), 1u);
    EXPECT_TRUE(log.contains("no map was chosen"));
}

TEST_F(GameManagerTest, TestModeStartsFromAWipedProfileButKeepsAPlayersRecordUnlessTold) {
    struct Case {
        const char* name;
        bool profileHoldsRecord;
        bool allowWipe;
        bool wiped;
    };
    // A wipe is expected unless the profile holds a record and no permission was given, so only
    // the middle row keeps its data.
    const std::vector<Case> cases = {
        {"a profile without a record", false, false, true},
        {"a player's profile", true, false, false},
        {"a player's profile, wipe asked for", true, true, true},
    };
    const std::string playersRecord =
        R"({"GameData":{"Money":42},"MapData":{"Owners":[{"Id":0,"PlayId":5}]},"IsRemoveAds":false,"IsFirst":true})";
    for (const Case& c : cases) {
        Scene s;
        // An unrelated setting serves as a marker. If it is gone after the start, the whole
        // profile was cleared and not just the game's record.
        s.store->setInt("music", 0);
        if (c.profileHoldsRecord) s.store->setString(KeloSave::Key, playersRecord);
        GameManager::AllowWipeProfile = c.allowWipe;
        engine::log::Capture log;
        // Test mode takes its map and level from these fields instead of a choice made beforehand,
        // so the owner checked below must come out as {50, 2}.
        s.start(R"(, "IsTest": true, "MapId": 50, "PlayId": 2)");

        ASSERT_TRUE(GameContext::CurrentMapOwner) << c.name;
        EXPECT_EQ(*GameContext::CurrentMapOwner, (MapOwner{50, 2})) << c.name;
        EXPECT_EQ(GameContext::CurrentWeaponType, GameEnum::WeaponType::Gun) << c.name;
        EXPECT_EQ(s.root("Map_50"), nullptr) << c.name << ": in test mode the map is part of the scene";
        EXPECT_EQ(s.store->hasKey("music"), !c.wiped) << c.name;
        // 42 is the money in the stored record, so reading it back shows that the record was both
        // kept and loaded. A wiped profile starts again from 0.
        EXPECT_EQ(KeloSave::KeloConfig->GameData->Money, c.wiped ? 0 : 42) << c.name;
        // The hint about the flag is expected in the middle case alone: with no record there is
        // nothing to protect, and with permission there is nothing to ask.
        EXPECT_EQ(log.contains("--wipe-profile"), c.profileHoldsRecord && !c.allowWipe) << c.name;
        // The owner of test mode is not part of the saved record.
        for (const auto& owner : KeloSave::KeloConfig->MapData->Owners)
            EXPECT_NE(owner.get(), GameContext::CurrentMapOwner.get()) << c.name;
    }
}

}  // namespace
