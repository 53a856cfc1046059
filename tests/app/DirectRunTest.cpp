#include <gtest/gtest.h>

#include "engine/core/SettingsStore.h"
#include "tests/support/TestSupport.h"

namespace {

test::BinaryRun nightrun(const test::TempDir& data, const std::string& args) {
    return test::runGame(NR_NIGHTRUN_BIN, args + " --headless --data-dir " + data.path().string());
}

TEST(DirectRun, RefusesWhatDoesNotExistAndTouchesNothing) {
    struct Case {
        const char* args;
        const char* says;
    };
    for (Case c : {Case{"--map 9 --play 0", "there is no map 9"},
                   Case{"--map 0 --play 10", "difficulty levels 0 to 9"},
                   Case{"--map 0 --play -1", "difficulty levels 0 to 9"},
                   Case{"--map 50", "--map and --play go together"}}) {
        test::TempDir data;
        const auto run = nightrun(data, std::string(c.args) + " --frames 1");
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
        auto store = engine::SettingsStore::openProfile(data.path());
        EXPECT_FALSE(store->hasKey("keloConfig")) << c.args << ": nothing may be saved";
    }
}

TEST(DirectRun, StartsTheGameSceneThroughTheNormalPathWithoutChangingProgress) {
    test::TempDir data;
    const auto run = nightrun(data, "--map 0 --play 3 --frames 30 --dump-scene");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"scene\": \"GameScene\""), std::string::npos);
    auto store = engine::SettingsStore::openProfile(data.path());
    // The first-run set-up ran (map 0 unlocked) and the chosen level did not become the saved one.
    EXPECT_EQ(
        store->getString("keloConfig"),
        R"({"GameData":{"Money":0},"MapData":{"Owners":[{"Id":0,"PlayId":0}]},"IsRemoveAds":false,"IsFirst":true})");
}

}  // namespace
