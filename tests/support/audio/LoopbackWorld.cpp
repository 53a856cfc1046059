/*
 * Builds worlds whose sound is mixed into memory and measures their loudness over a stretch of
 * frames.
 */
#include "tests/support/audio/LoopbackWorld.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "tests/support/audio/AudioTestClips.h"

namespace engine::testing {

std::unique_ptr<World> loopbackWorld(const std::filesystem::path& root, SettingsStore* store, bool capture) {
    auto world = std::make_unique<World>(WorldOptions{root, store});
    AudioOptions audio;
    audio.output = AudioOutput::Loopback;
    audio.capture = capture;
    AudioSystem::install(*world, audio);
    return world;
}

float peakOver(World& world, double seconds) {
    AudioSystem& sound = *world.subsystem<AudioSystem>();
    // Drops what was mixed earlier, so the peak covers only the coming frames.
    sound.clearCaptured();
    // Rounded to the nearest frame: 0.99 seconds is 59.4, so 59 frames.
    for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) world.frame(1.0 / 60.0);
    return peak(sound.captured());
}

}  // namespace engine::testing
