#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/render/Texture.h"
#include "tests/support/TestSupport.h"

extern char** environ;

namespace {

struct Outcome {
    int exit = -1;
    std::string err;
};

/// Runs the real executable in a window (the tests' offscreen driver unless `env` says otherwise).
Outcome nightrun(const test::TempDir& dir, std::vector<std::string> args, std::vector<std::string> env = {}) {
    args.insert(args.begin(), NR_NIGHTRUN_BIN);
    args.push_back("--data-dir");
    args.push_back((dir.path() / "data").string());
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        const std::string key = v.substr(0, v.find('='));
        bool replaced = false;
        for (const std::string& o : env) replaced = replaced || o.substr(0, o.find('=')) == key;
        if (!replaced) vars.push_back(v);
    }
    for (const std::string& o : env) {
        if (o.back() != '=') vars.push_back(o);  // "NAME=" removes NAME
    }
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    const auto err = dir.path() / "stderr";
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    Outcome r;
    if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    posix_spawn_file_actions_destroy(&io);
    std::ifstream in(err);
    std::stringstream s;
    s << in.rdbuf();
    r.err = s.str();
    return r;
}

TEST(WindowRun, ScreenshotOfTheNightSceneAtATime) {
    test::TempDir dir;
    const std::string shot = (dir.path() / "night.png").string();
    const Outcome r =
        nightrun(dir, {"--scene", "NightTest", "--size", "640x360", "--screenshot", shot, "--at", "0.3"});
    ASSERT_EQ(r.exit, 0) << r.err;
    std::string why;
    auto png = engine::Texture::load(shot, {}, &why);
    ASSERT_TRUE(png) << why;
    ASSERT_EQ(png->width(), 640);
    ASSERT_EQ(png->height(), 360);
    // The crate straight ahead in the flashlight is the brightest thing in the middle of the frame.
    const auto px = [&](int x, int y) {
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
