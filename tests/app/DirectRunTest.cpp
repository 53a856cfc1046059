/*
 * Launches the real executable headless on a given map and level and judges it from outside, by
 * exit code and printed text. The data folder is a temporary one, and once the process has ended
 * two of the tests open its settings store to see what the run saved. Refused arguments must leave
 * no record, and a level chosen on the command line must not reach the saved one.
 */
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
    // Levels 10 and -1 lie just outside the two ends of 0 to 9. Map 50 does exist, so the last
    // case can fail only for its missing --play.
    for (Case c : {Case{"--map 9 --play 0", "there is no map 9"},
                   Case{"--map 0 --play 10", "difficulty levels 0 to 9"},
                   Case{"--map 0 --play -1", "difficulty levels 0 to 9"},
                   Case{"--map 50", "--map and --play go together"}}) {
        test::TempDir data;
        const auto run = nightrun(data, std::string(c.args) + " --frames 1");
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
        auto store = engine::SettingsStore::openProfile(data.path()).valueOr(nullptr);
        EXPECT_FALSE(store->hasKey("keloConfig")) << c.args << ": nothing may be saved";
    }
}

TEST(DirectRun, StartsTheGameSceneThroughTheNormalPathWithoutChangingProgress) {
    test::TempDir data;
    const auto run = nightrun(data, "--map 0 --play 3 --frames 30 --dump-scene");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\"scene\": \"GameScene\""), std::string::npos);
    auto store = engine::SettingsStore::openProfile(data.path()).valueOr(nullptr);
    // The first-run set-up ran (map 0 unlocked) and the chosen level did not become the saved one.
    EXPECT_EQ(
        store->getString("keloConfig"),
        R"({"GameData":{"Money":0},"MapData":{"Owners":[{"Id":0,"PlayId":0}]},"IsRemoveAds":false,"IsFirst":true})");
}

// A map whose template is missing is an error of the run, not a player falling for ever.
TEST(DirectRun, AMissingMapTemplateEndsTheRunWithAnError) {
    test::TempDir data;
    const auto resources = data.path() / "resources";
    // Taking an error code keeps a failed copy from throwing, so the plain copy below gets its
    // turn.
    std::error_code ec;
    std::filesystem::copy(
        test::resourceDir(), resources,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::create_hard_links, ec);
    if (ec) {
        // Hard links cannot cross file systems. A half-made tree has to go first, because a copy
        // without an overwrite option fails on files that already exist.
        std::filesystem::remove_all(resources);
        std::filesystem::copy(test::resourceDir(), resources, std::filesystem::copy_options::recursive);
    }
    // With hard links this drops only the copy's name for the file; the real resource folder keeps
    // its own.
    std::filesystem::remove(resources / "Map_1.json");
    const auto run = nightrun(data, "--map 1 --play 0 --frames 5 --resources " + resources.string());
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("the map template \"Map_1\" is missing"), std::string::npos) << run.output;
    // Map 0 still runs from the same folder, so the failure above comes from the missing template
    // and not from a bad copy.
    EXPECT_EQ(nightrun(data, "--map 0 --play 0 --frames 5 --resources " + resources.string()).exitCode, 0);
}

}  // namespace
