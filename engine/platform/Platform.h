#pragma once

#include <glm/glm.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/input/InputEvent.h"
#include "engine/platform/AppEvents.h"
#include "engine/platform/AppLifecycleWatch.h"
#include "engine/platform/FrameFence.h"

struct SDL_Window;
struct _SDL_GameController;
struct _SDL_Haptic;

namespace engine {

struct PlatformOptions {
    std::string title = "nightrun";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool resizable = true;
    bool vsync = true;
    bool hidden = false;  ///< no visible window (tests on a real display)
    int targetFrameRate = 60;
    /// Relative (captured) mouse while the window has focus, for mouse look.
    bool relativeMouse = false;
};

/// The window with its OpenGL ES 3.0 context, the event queue, haptics and frame pacing, on SDL2.
/// With SDL_VIDEODRIVER=offscreen it makes a GLES context with no display (tests).
class Platform : public InputSource {
public:
    /// Opens the window and its context, or gives a one-line reason why it cannot (no display,
    /// no GLES 3 driver).
    static Result<std::unique_ptr<Platform>> create(const PlatformOptions& options);
    ~Platform() override;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    /// Moves the window's events into `state` and handles window, focus and app events.
    void pump(InputState& state) override;
    /// Shows the frame, lets the GPU fall at most one frame behind (FrameFence), and waits for the
    /// next one by the target frame rate.
    void present();

    bool quitRequested() const { return quit_; }
    void requestQuit() { quit_ = true; }

    glm::ivec2 windowSize() const;
    /// The framebuffer size in pixels (larger than the window size on high-density screens).
    glm::ivec2 drawableSize() const;
    std::string videoDriver() const;

    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    void setVsync(bool on);
    bool vsync() const { return vsync_; }
    /// Frames per second that present() paces to (FramePacing's number); 0 or less runs unpaced.
    void setTargetFrameRate(int fps) { FramePacing::setTargetFrameRate(fps); }
    int targetFrameRate() const { return FramePacing::targetFrameRate(); }

    bool focused() const { return focused_; }
    bool inBackground() const { return background_; }
    /// What runs, on any thread, the moment the app leaves for the background and comes back.
    void setLifecycleHooks(AppLifecycleWatch::Hooks hooks) { lifecycle_.setHooks(std::move(hooks)); }
    /// Asks for relative mouse mode; it is on only while the window has focus.
    void setRelativeMouse(bool wanted);
    bool relativeMouseActive() const;

    /// The open window's platform, or null (headless).
    static Platform* current();

    /// A short vibration through a rumble-capable gamepad or the device's haptic motor; nothing
    /// where there is none. Returns whether a device took it. Game code calls Haptics::vibrate.
    bool vibrate(float seconds, float strength);

    /// Drops the GL context and makes a new one, as after a context loss on a phone; every GPU
    /// object re-creates itself on its next use.
    Status recreateContext();

private:
    Platform() = default;
    Status makeContext();
    void updateRelativeMouse();
    /// Pauses or resumes the game for what the lifecycle watch saw since the last poll.
    void actOnLifecycle(InputState& state);
    void openControllers();
    /// Opens the controller at SDL's device index; false when it cannot or is open already.
    bool openController(int deviceIndex);
    void closeControllers();

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::vector<_SDL_GameController*> controllers_;
    _SDL_Haptic* haptic_ = nullptr;
    bool quit_ = false;
    bool fullscreen_ = false;
    bool vsync_ = true;
    bool focused_ = true;
    bool background_ = false;
    bool relativeWanted_ = false;
    std::chrono::steady_clock::time_point nextFrame_{};
    AppLifecycleWatch lifecycle_;
    FrameFence fence_;
};

}  // namespace engine
