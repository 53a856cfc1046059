#include "app/GameRunner.h"

#include <csignal>
#include <cstdio>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/Registration.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"

namespace {
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }
}  // namespace

int runGame(const AppOptions& options) {
    registerAllComponentTypes();
    if (!options.headless) {
        engine::log::info("no window in this build yet: running headless");
    }
    const auto dataDir = options.dataDir.empty() ? engine::SettingsStore::defaultDataDir() : options.dataDir;
    auto settings = engine::SettingsStore::openProfile(dataDir);
    if (!settings) {
        std::cerr << "nightrun: cannot open the settings store in " << dataDir << "\n";
        return 1;
    }
    engine::WorldOptions wo;
    wo.resourceRoot = options.resources.empty() ? defaultResourceRoot() : options.resources;
    wo.settings = settings.get();
    wo.seed = options.seed;
    engine::World world(wo);
    if (!installSdk(world, options.sdk, options.seed, dataDir)) return 1;
    installUiSubsystems(world, options.ui);
    // Headless runs mix on a loopback device in frame time: real playback, nothing heard.
    engine::AudioOptions audio;
    audio.output = options.headless ? engine::AudioOutput::Loopback : engine::AudioOutput::Device;
    engine::AudioSystem::install(world, audio);
    if (!world.loadSceneNow(options.scene)) {
        std::cerr << "nightrun: the scene '" << options.scene << "' could not be loaded (see the log above)\n";
        return 1;
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    long long frame = 0;
    while (!gStop) {
        if (options.frames && frame >= *options.frames) break;
        if (options.seconds && world.time().unscaledTime + 1e-9 >= *options.seconds) break;
        world.frame(options.frameTime);
        ++frame;
    }
    if (options.dumpScene) std::cout << world.dump().dump(2) << "\n";
    if (options.ui.dumpUi) writeUiDump(world, std::cout);
    return 0;
}
