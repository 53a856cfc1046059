/*
 * Runs the real executable once from the packed archive and once from the resource folder, and
 * requires the same result from both: first the dumped scene as text, then a screenshot pixel by
 * pixel. Seed, frame count and step are pinned where they matter, so a difference points to how
 * the resources were read.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "tests/support/TestSupport.h"

namespace {

/// The packed archive the build writes beside the resource folder.
std::filesystem::path archive() {
    return test::resourceDir().parent_path() / "resources.zip";
}

test::BinaryRun nightrun(const test::TempDir& dir, std::vector<std::string> args) {
    args.insert(args.end(), {"--data-dir", (dir.path() / "data").string()});
    return test::runBinary(NR_NIGHTRUN_BIN, args, true);
}

TEST(ArchiveRun, AHeadlessRunPlaysFromThePackedArchiveAsFromTheFolder) {
    ASSERT_TRUE(std::filesystem::is_regular_file(archive())) << archive();
    std::string scenes[2];
    for (int i = 0; i < 2; ++i) {
        // A new directory for each pass keeps data saved by the first run from reaching the
        // second.
        test::TempDir dir;
        const std::string root = i == 0 ? archive().string() : test::resourceDir().string();
        const auto run = nightrun(dir, {"--headless", "--resources", root, "--map", "0", "--play", "1",
                                        "--frames", "40", "--seed", "7", "--dump-scene"});
        ASSERT_EQ(run.exitCode, 0) << root << "\n" << run.errors;
        EXPECT_NE(run.output.find("\"scene\": \"GameScene\""), std::string::npos) << root;
        EXPECT_EQ(run.errors.find("error"), std::string::npos) << root << "\n" << run.errors;
        scenes[i] = run.output;
    }
    EXPECT_EQ(scenes[0], scenes[1]);  // the same world, object for object
}

TEST(ArchiveRun, AScreenshotFromTheArchiveMatchesTheFolder) {
    test::TempDir dir;
    std::shared_ptr<engine::Texture> shots[2];
    for (int i = 0; i < 2; ++i) {
        const std::string root = i == 0 ? archive().string() : test::resourceDir().string();
        const std::string file = (dir.path() / ("shot" + std::to_string(i) + ".png")).string();
        // Fixed steps tie the capture at 0.3 to simulated time, so both shots show the same moment
        // whatever the speed of the machine.
        const auto run = nightrun(dir, {"--resources", root, "--scene", "NightTest", "--size", "320x180",
                                        "--fixed-step", "--screenshot", file, "--at", "0.3"});
        ASSERT_EQ(run.exitCode, 0) << root << "\n" << run.errors;
        auto loaded = engine::Texture::load(file, {});
        ASSERT_TRUE(loaded) << loaded.error();
        shots[i] = std::move(loaded.value());
    }
    ASSERT_EQ(shots[0]->pixels().size(), shots[1]->pixels().size());
    EXPECT_TRUE(shots[0]->pixels() == shots[1]->pixels());
    // Not a blank frame: the lit crate in the middle is brighter than the sky at the top.
    const auto px = [&](int x, int y) {
        // Four bytes a pixel in rows of 320: (160, 88) starts at byte (88 * 320 + 160) * 4 =
        // 113280. The sum of the three colour bytes runs from 0 to 765.
        const std::uint8_t* p = &shots[0]->pixels()[(static_cast<std::size_t>(y) * 320 + x) * 4];
        return p[0] + p[1] + p[2];
    };
    EXPECT_GT(px(160, 88), px(160, 5) + 100);
}

}  // namespace
