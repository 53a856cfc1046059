#pragma once
#include <functional>

#include "app/AppOptions.h"

namespace engine {
class World;
}

/// Called after each frame with the world and the frame's number (from 0).
using FrameHook = std::function<void(engine::World& world, long long frame)>;

/// Runs the game: builds the world, loads the first scene and steps frames until the run ends.
/// Returns the process exit code. `afterFrame` looks in (or reaches in) between frames.
int runGame(const AppOptions& options, const FrameHook& afterFrame = {});
