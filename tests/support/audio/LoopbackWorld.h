#pragma once
#include <filesystem>
#include <memory>

namespace engine {
class SettingsStore;
class World;
}  // namespace engine

namespace engine::testing {

/// A world over `root` that keeps its settings in `store`, with the sound system on a loopback
/// device that mixes in frame time; with `capture` the device keeps what it mixes. What the sound
/// tests stand on.
std::unique_ptr<World> loopbackWorld(const std::filesystem::path& root, SettingsStore* store,
                                     bool capture = false);

/// The loudest sample the world's sound system mixes over its next `seconds` of frames at 60 a
/// second (a world made with capture).
float peakOver(World& world, double seconds);

}  // namespace engine::testing
