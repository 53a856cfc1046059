#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"

namespace engine {

class World;
class InputSubsystem;
class RenderSubsystem;

struct WindowOptions {
    PlatformOptions platform;
    std::string inputScript;     ///< a file of input steps to play, or empty
    std::string screenshotPath;  ///< a PNG to write, or empty
    double screenshotAt = 0.0;   ///< seconds of real time after the first frame
    bool quitAfterScreenshot = true;
    /// Every frame advances the game by exactly one target frame time (1/60 s unpaced), however
    /// long it took: a window run then plays out as a headless one does, for reproducible
    /// screenshots and recordings. Frame time, not real time, then drives scripts and --at.
    bool fixedStep = false;
};

/// A game in a window: opens the platform, adds the input and render subsystems to the world, and
/// finishes every frame (UI pass, screenshot, present). The caller adds the UI subsystem after
/// open() and runs:
///
///     auto session = WindowSession::open(world, options).value();
///     while (session->running()) { world.frame(session->nextFrameDelta()); session->endFrame(); }
///
/// Destroy the world before the session, so GL objects are deleted while their context lives
/// (left over, they only skip their deletion).
class WindowSession {
public:
    /// The session, or a one-line reason why there is none: no display, no GLES 3, a shader that
    /// would not build, a missing font, or an input script that does not parse.
    static Result<std::unique_ptr<WindowSession>> open(World& world, const WindowOptions& options);
    ~WindowSession();

    /// Real seconds since the previous frame (the target frame time for the first), at most 0.25.
    double nextFrameDelta();
    /// Ends the UI pass, writes the screenshot when due and shows the frame.
    void endFrame();
    /// False once the window was closed, the screenshot was written (when asked to quit after
    /// it), or writing it failed.
    bool running() const;
    /// The reason the run failed (an unwritable screenshot), or empty.
    const std::string& failure() const { return failure_; }
    bool screenshotWritten() const { return shotDone_; }

    Platform& platform() { return *platform_; }
    InputSubsystem& input() { return *input_; }
    RenderSubsystem& render() { return *render_; }

private:
    WindowSession() = default;

    std::unique_ptr<Platform> platform_;
    World* world_ = nullptr;
    InputSubsystem* input_ = nullptr;
    RenderSubsystem* render_ = nullptr;
    WindowOptions options_;
    std::chrono::steady_clock::time_point last_{};
    bool first_ = true;
    bool shotDone_ = false;
    std::string failure_;
};

}  // namespace engine
