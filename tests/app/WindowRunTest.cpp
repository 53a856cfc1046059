/*
 * Runs the real executable as a child process and judges it by exit code, error text and the
 * screenshot it leaves. The nightrun helper builds the environment and the command line, and gives
 * each run a data directory inside the test's temporary one. The tests cover a rendered frame,
 * runs that must fail with a stated reason, and an input script played without a window.
 */
#include <gtest/gtest.h>

#include "engine/render/Texture.h"
#include "tests/support/TestSupport.h"

namespace {

struct Outcome {
    int exit = -1;
    std::string err;
};

/// Runs the real executable in a window (the tests' offscreen driver unless `env` says otherwise:
/// "NAME=VALUE" sets a variable, "NAME=" takes it away).
Outcome nightrun(const test::TempDir& dir, std::vector<std::string> args,
                 const std::vector<std::string>& env = {}) {
    // The program is started through env, so changes reach the child only. "DISPLAY=:nonexistent"
    // becomes a quoted setting, "DISPLAY=" becomes -u 'DISPLAY'. Entries must not be empty, and
    // removals go before settings, because env stops reading options at the first NAME=VALUE.
    std::string program = "env";
    for (const std::string& v : env)
        program += v.back() == '=' ? " -u '" + v.substr(0, v.size() - 1) + "'" : " '" + v + "'";
    program += std::string(" ") + NR_NIGHTRUN_BIN;
    args.push_back("--data-dir");
    args.push_back((dir.path() / "data").string());
    const test::BinaryRun r = test::runGame(program, args, true);
    return {r.exitCode, r.errors};
}

TEST(WindowRun, ScreenshotOfTheNightSceneAtATime) {
    test::TempDir dir;
    const std::string shot = (dir.path() / "night.png").string();
    const Outcome r =
        nightrun(dir, {"--scene", "NightTest", "--size", "640x360", "--screenshot", shot, "--at", "0.3"});
    ASSERT_EQ(r.exit, 0) << r.err;
    auto loaded = engine::Texture::load(shot, {});
    ASSERT_TRUE(loaded) << loaded.error();
    auto png = std::move(loaded.value());
    ASSERT_EQ(png->width(), 640);
    ASSERT_EQ(png->height(), 360);
    // The crate straight ahead in the flashlight is the brightest thing in the middle of the frame.
    const auto px = [&](int x, int y) {
        // Rows of 640 pixels, four bytes each: (320, 175) starts at byte 449280. The fourth byte
        // is left out, so the sum runs from 0 to 765.
        const std::uint8_t* p = &png->pixels()[(static_cast<std::size_t>(y) * 640 + x) * 4];
        return p[0] + p[1] + p[2];
    };
    EXPECT_GT(px(320, 175), 300);
    EXPECT_LT(px(320, 10), 120);  // the night sky: fog colour
}

TEST(WindowRun, WhatStopsARunIsSaidAndFails) {
    test::TempDir dir;
    const auto script = dir.write("steps.txt", "f0 key E down\nf2 key Escape hold\n");
    Outcome r = nightrun(dir, {"--scene", "NightTest", "--input-script", script.string(), "--frames", "3"});
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find("steps.txt:2: unknown action 'hold'"), std::string::npos) << r.err;

    r = nightrun(dir, {"--scene", "NightTest", "--screenshot", "/nonexistent-dir/x.png", "--at", "0"});
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find("/nonexistent-dir/x.png"), std::string::npos) << r.err;

    // With the driver override and the Wayland display taken away and an X display that does not
    // exist, no window can open.
    r = nightrun(dir, {"--scene", "NightTest", "--frames", "2"},
                 {"SDL_VIDEODRIVER=", "WAYLAND_DISPLAY=", "DISPLAY=:nonexistent"});
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.err.find("no display for a window; run with --headless"), std::string::npos) << r.err;
}

TEST(WindowRun, HeadlessRunsPlayTheInputScriptToo) {
    test::TempDir dir;
    const auto script = dir.write("steps.txt", "f0 key E tap\nf1 mouse click left 10 10\n");
    const Outcome r = nightrun(
        dir, {"--headless", "--scene", "NightTest", "--input-script", script.string(), "--frames", "4"});
    EXPECT_EQ(r.exit, 0) << r.err;
}

}  // namespace
