// A first launch on an empty data folder, in this process: what it costs the disk before the
// first frame, and that the first-run set-up is in the file by then.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "app/GameRunner.h"
#include "engine/core/SettingsStore.h"
#include "kit/manager/SoundManager.h"
#include "sdk/core/Database.h"
#include "tests/support/SyncCount.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

TEST(FirstLaunch, TheSetUpIsDurableWithinThreeSyncsAndTheSdkFileWaitsForTheFirstFrame) {
    test::TempDir dir;
    const fs::path data = dir.path() / "data";
    fs::create_directories(data);
    AppOptions o;
    o.headless = true;
    o.frames = 1;
    o.seed = 1;
    o.dataDir = data;
    o.resources = test::resourceDir();
    std::optional<test::SyncCount> syncs;
    syncs.emplace();
    int beforeFirstFrame = -1;
    bool sdkFileBeforeFirstFrame = true;
    std::optional<engine::SettingsStore::Value> record;
    int music = 0, sound = 0;
    o.hooks.started = [&](engine::World&) {
        beforeFirstFrame = syncs->count();
        sdkFileBeforeFirstFrame = fs::exists(sdk::databaseFile(data));
        // Another connection reads what the set-up committed.
        auto other = engine::SettingsStore::openProfile(data).valueOr(nullptr);
        ASSERT_TRUE(other);
        record = other->get("keloConfig");
        music = other->getInt(Brasko::SoundManager::kMusicKey);
        sound = other->getInt(Brasko::SoundManager::kSoundKey);
    };
    ASSERT_EQ(runGame(o), 0);
    syncs.reset();

    // Making the store and the set-up's one commit: with a commit per write it is six, and
    // opening the SDKs' file adds six more.
    EXPECT_LE(beforeFirstFrame, 3);
    EXPECT_GE(beforeFirstFrame, 1) << "the set-up reached the disk without a sync";
    EXPECT_FALSE(sdkFileBeforeFirstFrame);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(
        std::get<std::string>(*record),
        R"({"GameData":{"Money":0},"MapData":{"Owners":[{"Id":0,"PlayId":0}]},"IsRemoveAds":false,"IsFirst":true})");
    EXPECT_EQ(music, 1);
    EXPECT_EQ(sound, 1);
}

}  // namespace
