/*
 * Plays one run from start to exit code: it opens the settings, builds the world on them, installs
 * the subsystems, loads the first scene and then steps frames. The loop ends on a signal, a closed
 * window, a frame or time limit, or a hook that returns false. Each set-up step returns early on
 * failure, and the dumps are written only after the last frame, while the world still exists.
 */
#include "app/GameRunner.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/Registration.h"
#include "app/RunSubsystems.h"
#include "app/SceneWatch.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/platform/AppEvents.h"
#include "engine/render/WindowSession.h"
#include "game/manager/GameManager.h"
#include "kit/http/CaBundle.h"

namespace {
volatile std::sig_atomic_t gStop = 0;
// The handler only sets a flag that the loop tests between frames, so an interrupted run still
// finishes its frame, writes its dumps and destroys its objects in order.
void onSignal(int) {
    gStop = 1;
}
}  // namespace

int runGame(const AppOptions& options, const FrameHook& afterFrame) {
    registerAllComponentTypes();
    const auto dataDir = options.dataDir.empty() ? engine::SettingsStore::defaultDataDir() : options.dataDir;
    auto opened = engine::SettingsStore::openProfile(dataDir, "player");
    if (!opened) {
        std::cerr << "nightrun: " << opened.error() << "\n";
        return 1;
    }
    // The world gets only a raw pointer to this store, so the store is declared first and
    // destroyed last.
    const std::unique_ptr<engine::SettingsStore> settings = std::move(opened.value());
    if (!settings->saving())
        std::cerr << "nightrun: progress is not being saved: " << settings->file().string()
                  << " cannot be written (" << settings->notSavingReason() << ")\n";
    engine::WorldOptions wo;
    wo.resourceRoot = options.resources.empty() ? defaultResourceRoot() : options.resources;
    wo.settings = settings.get();
    // Without --seed every launch differs; the log line is what a run needs to be replayed.
    const uint64_t seed =
        options.seed ? *options.seed : uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    engine::log::info("[run] seed {} (replay this run with --seed {})", seed, seed);
    wo.seed = seed;
    // Declared before the world so that the world, and the GL objects in it, go first.
    std::unique_ptr<engine::WindowSession> window;
    engine::World world(wo);
    engine::log::info("[http] certificates: {}",
                      KeloGame::CaBundle::trustShippedBundleWhereNeeded(world.resources()));
    RunSubsystems run(options, world, seed, dataDir, window);
    if (!installRunSubsystems(run)) return 1;
    std::string scene = options.scene;
    if (auto bad = prepareDirectRun(options.run)) {
        std::cerr << "nightrun: " << *bad << "\n";
        // Exit code 2 marks a bad choice of map or level; the failures of the run itself return 1.
        return 2;
    }
    if (options.run.map) scene = "GameScene";
    if (!world.loadSceneNow(scene)) {
        std::cerr << "nightrun: the scene '" << scene << "' could not be loaded (see the log above)\n";
        return 1;
    }
    // The scene can load although its map template did not, so a direct run needs this second
    // test.
    if (options.run.map && !GameManager::MissingMap.empty()) {
        std::cerr << "nightrun: the map template '" << GameManager::MissingMap
                  << "' could not be loaded (see the log above)\n";
        return 1;
    }
    if (options.hooks.started) options.hooks.started(world);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    long long frame = 0;
    SceneWatch watch(options.measureStart);
    while (!gStop && (!window || window->running())) {
        // Tested before the frame is played: a limit of 3 plays frames 0, 1 and 2, and a limit of
        // 0 plays none.
        if (options.frames && frame >= *options.frames) break;
        // The small tolerance absorbs rounding in the summed frame times; a sum a hair under 1.0
        // would otherwise cost an extra frame at a 1 second limit.
        if (options.seconds && world.time().unscaledTime + 1e-9 >= *options.seconds) break;
        const auto began = SceneWatch::Clock::now();
        world.frame(window ? window->nextFrameDelta() : options.frameTime);
        if (window) window->endFrame();
        watch.afterFrame(world, began);
        if (afterFrame) afterFrame(world, frame);
        ++frame;
        if (options.hooks.afterFrame && !options.hooks.afterFrame(world)) break;
    }
    if (options.dumpScene) std::cout << world.dump().dump(2) << "\n";
    if (window && !window->failure().empty()) {
        std::cerr << "nightrun: " << window->failure() << "\n";
        return 1;
    }
    if (!options.dumpNavMesh.empty()) {
        if (engine::Status s = engine::dumpNavMesh(world, options.dumpNavMesh); !s) {
            std::cerr << "nightrun: " << s.error() << "\n";
            return 1;
        }
    }
    if (options.ui.dumpUi) writeUiDump(world, std::cout);
    return 0;
}
