/*
 * Compares the active scene's name after each frame to log scene changes and, on request, adds up
 * the start-up time and prints it once.
 */
#include "app/SceneWatch.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {
// Set during static initialisation, before main, so the figure includes the set-up done ahead of
// the first frame.
const SceneWatch::Clock::time_point gProcessStart = SceneWatch::Clock::now();

double msBetween(SceneWatch::Clock::time_point a, SceneWatch::Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}
}  // namespace

SceneWatch::Clock::time_point SceneWatch::processStart() {
    return gProcessStart;
}

void SceneWatch::afterFrame(const engine::World& world, Clock::time_point frameBegan) {
    const Clock::time_point now = Clock::now();
    const std::string& scene = world.activeSceneName();
    const bool entered = scene != scene_;
    if (entered) {
        engine::log::info("[scene] {} at {:.2f} s", scene, world.time().unscaledTime);
        scene_ = scene;
    }
    if (!measureStart_ || printed_) return;
    // A negative value means the splash scene has not yet finished a frame; menu frames are not
    // counted until it has.
    if (splashReadyMs_ < 0.0) {
        if (scene == "SplashScene") splashReadyMs_ = msBetween(processStart(), now);
        return;
    }
    if (scene != "MenuScene") return;
    // The frame that loaded the menu, then the menu's first frame, in which it starts.
    menuMs_ += msBetween(frameBegan, now);
    // With the splash ready at 400 ms and menu frames of 120 and 30 ms, the figure is 550.0; the
    // wait between the scenes is left out.
    if (++menuFramesTimed_ < 2) return;
    std::printf("figure start_to_menu_ms %.1f ms\n", splashReadyMs_ + menuMs_);
    std::fflush(stdout);
    printed_ = true;
}
