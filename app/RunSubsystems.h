#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>

#include "app/AppOptions.h"

namespace engine {
class InputSubsystem;
class Platform;
class WindowSession;
class World;
}  // namespace engine

/// A run's subsystems as they are being set up: what they are made from, and what the run keeps
/// of them. Made after the world and dropped before it.
struct RunSubsystems {
    RunSubsystems(const AppOptions& options, engine::World& world, std::uint64_t seed,
                  std::filesystem::path dataDir, std::unique_ptr<engine::WindowSession>& window);
    ~RunSubsystems();
    RunSubsystems(const RunSubsystems&) = delete;
    RunSubsystems& operator=(const RunSubsystems&) = delete;

    const AppOptions& options;
    engine::World& world;
    std::uint64_t seed;
    std::filesystem::path dataDir;
    /// Opened for a run in a window; declared before the world by the caller, so that it outlives
    /// the GL objects in the world.
    std::unique_ptr<engine::WindowSession>& window;
    /// The input of a headless run (a window run's is the window's).
    engine::InputSubsystem* input = nullptr;
    /// The window whose lifecycle hooks pause the sound, cleared again before the world goes.
    engine::Platform* lifecycle = nullptr;
};

/// Adds a run's subsystems to its world in the order of the list in RunSubsystems.cpp, which is
/// the order the world calls them in every frame. False once a step failed; it said why on
/// standard error.
bool installRunSubsystems(RunSubsystems& run);
