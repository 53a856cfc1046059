#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/RunStart.h"

#include "app/SdkCommand.h"
#include "app/UiTools.h"
#include "engine/render/WindowSession.h"

namespace engine {
class World;
}

/// Calls into a run from outside the game: a player of code takes over the input.
struct RunHooks {
    /// Once the first scene is loaded, before the first frame.
    std::function<void(engine::World&)> started;
    /// After every frame; false ends the run.
    std::function<bool(engine::World&)> afterFrame;
};

/// What the command line asked for.
struct AppOptions {
    bool headless = false;
    std::optional<long long> frames;
    std::optional<double> seconds;
    std::string scene = "SplashScene";
    std::filesystem::path dataDir;
    std::filesystem::path resources;
    /// None: the run seeds itself from the clock (and logs the seed, so the run can be replayed).
    std::optional<uint64_t> seed;
    DirectRun run;
    bool dumpScene = false;
    /// Print the start-up time to an interactive menu as a figure line.
    bool measureStart = false;
    std::filesystem::path dumpNavMesh;
    double frameTime = 1.0 / 60.0;
    SdkOptions sdk;
    /// The window, screenshot and input-script options (the script plays headless too).
    engine::WindowOptions window;
    UiToolOptions ui;
    RunHooks hooks;
};

/// The resource root beside the executable (<exe dir>/../resources, then <exe dir>/resources).
std::filesystem::path defaultResourceRoot();
