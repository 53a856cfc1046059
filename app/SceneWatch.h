#pragma once
#include <chrono>
#include <string>

namespace engine {
class World;
}

/// Watches the scene a run is in: logs every scene entered, and can time the start-up to an
/// interactive menu.
class SceneWatch {
public:
    using Clock = std::chrono::steady_clock;

    /// `measureStart`: print `figure start_to_menu_ms VALUE ms` once the menu is interactive: the
    /// time from process start to the end of the first frame of the splash scene, plus the frame
    /// in which the menu loads and the menu's first frame (its components start there).
    explicit SceneWatch(bool measureStart) : measureStart_(measureStart) {}

    /// Called after each frame with the time that frame began.
    void afterFrame(const engine::World& world, Clock::time_point frameBegan);

    /// When the process started (the first use of this class's clock, at static initialisation).
    static Clock::time_point processStart();

private:
    bool measureStart_;
    std::string scene_;
    double splashReadyMs_ = -1.0;
    double menuMs_ = 0.0;
    int menuFramesTimed_ = 0;
    bool printed_ = false;
};
