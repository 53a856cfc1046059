/*
 * Opens the SDL window with its OpenGL ES 3.0 context, turns SDL events into input changes and app
 * events, and paces the frames. create() works in a fixed order: hints, subsystems, GL library,
 * window, context, then the settings that need them. After that pump() drains the event queue, and
 * present() swaps, waits on the frame fence and sleeps until the next frame is due. A lost context
 * is replaced behind the same window, and the GlContext generation tells GPU objects about it. The
 * platform created last is the current one and serves Haptics.
 */
#include "engine/platform/Platform.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <thread>

#include "engine/input/InputState.h"
#include "engine/platform/GlContext.h"

namespace engine {
namespace {

// The three ranges are mapped by offset, so the Key values for letters, 1 to 9 and F1 to F12 must
// stay contiguous and in SDL's order: SDL_SCANCODE_C is two past A and becomes Key::A + 2. SDL
// puts 0 after 9, which is why it has a case of its own.
Key keyFromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Num1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_AC_BACK:
            return Key::Escape;  // the phone's back button
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_RETURN:
            return Key::Enter;
        case SDL_SCANCODE_KP_ENTER:
            return Key::Enter;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Key::RightShift;
        case SDL_SCANCODE_LCTRL:
            return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL:
            return Key::RightCtrl;
        case SDL_SCANCODE_LALT:
            return Key::LeftAlt;
        case SDL_SCANCODE_RALT:
            return Key::RightAlt;
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        default:
            return Key::Unknown;
    }
}

// A button with no counterpart becomes Count, as in the axis and gamepad button mappers below.
MouseButton mouseButtonFromSdl(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return MouseButton::Left;
        case SDL_BUTTON_MIDDLE:
            return MouseButton::Middle;
        case SDL_BUTTON_RIGHT:
            return MouseButton::Right;
        default:
            return MouseButton::Count;
    }
}

GamepadAxis axisFromSdl(Uint8 a) {
    switch (a) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return GamepadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return GamepadAxis::LeftY;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return GamepadAxis::RightX;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return GamepadAxis::RightY;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return GamepadAxis::TriggerLeft;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return GamepadAxis::TriggerRight;
        default:
            return GamepadAxis::Count;
    }
}

GamepadButton buttonFromSdl(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return GamepadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return GamepadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return GamepadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return GamepadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return GamepadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return GamepadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return GamepadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return GamepadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return GamepadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return GamepadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return GamepadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return GamepadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return GamepadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return GamepadButton::DpadRight;
        default:
            return GamepadButton::Count;
    }
}

// SDL finger ids are arbitrary 64-bit numbers; the game sees small ids, the lowest free first.
std::map<SDL_FingerID, int> gFingers;

// Without add, an unknown finger gives -1 and is not entered, so a move or lift whose touch-down
// was not seen can be dropped by the caller.
int fingerIndex(SDL_FingerID id, bool add) {
    auto it = gFingers.find(id);
    if (it != gFingers.end()) return it->second;
    if (!add) return -1;
    int index = 0;
    // Tries 0, 1, 2 and so on until no held finger has the number. With 0 and 2 held, 0 is taken
    // and 1 is free, so the new finger gets 1.
    for (bool taken = true; taken; ++index) {
        taken =
            std::any_of(gFingers.begin(), gFingers.end(), [&](const auto& f) { return f.second == index; });
        if (!taken) break;
    }
    gFingers[id] = index;
    return index;
}

Platform* gCurrent = nullptr;
bool glLoadedOnce = false;

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC;

}  // namespace

Result<std::unique_ptr<Platform>> Platform::create(const PlatformOptions& options) {
    auto fail = [](const std::string& why) { return Result<std::unique_ptr<Platform>>::failure(why); };
    // Asks SDL to use EGL rather than GLX on X11. The hints come before the subsystems start,
    // because SDL reads several of them while starting up.
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
#if defined(__linux__) && !defined(__ANDROID__)
    // With no Wayland session, probing for one only prints a complaint: go straight to X11.
    if (!SDL_getenv("SDL_VIDEODRIVER") && !SDL_getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // Without a session bus, D-Bus would start one through the X server for SDL's screensaver
    // calls (a stray daemon, and buffers it never frees); there is nothing to talk to, so don't.
    if (!SDL_getenv("DBUS_SESSION_BUS_ADDRESS")) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
#endif
    // Makes Android's back button arrive as a key event, which keyFromScancode turns into Escape,
    // instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Landscape only: on a phone SDL sets the activity's orientation when it opens the window, and
    // for a resizable window without this hint it would let the view turn to portrait.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // Starts with raw relative motion; updateRelativeMouse() turns warping on if that turns out
    // not to work.
    SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "0");
    const std::string noDisplay =
        "no display for a window; run with --headless, or under a virtual display such as Xvfb";
    if (SDL_InitSubSystem(kSubsystems) != 0) return fail(noDisplay + " (" + SDL_GetError() + ")");
    // Without a display SDL quietly falls back to drawing offscreen: a window nobody sees is only
    // wanted when asked for by name (SDL_VIDEODRIVER=offscreen, as tests do).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER unset, ending up on "offscreen" is a failure; with it set to
    // "offscreen" the names match and creation goes on.
    if ((driver == "offscreen" || driver == "dummy") && (!asked || driver != asked)) {
        // No GL driver was loaded yet, so SDL can shut down whole (and free its D-Bus link).
        if (!glLoadedOnce) {
            SDL_Quit();
        } else {
            SDL_QuitSubSystem(kSubsystems);
        }
        return fail(noDisplay);
    }
    // Load the GL library once more than any window does, so destroying the window never
    // unloads the driver: unloading it while leak checking leaves its allocations untraceable.
    static bool glLoaded = false;
    if (!glLoaded) {
        if (SDL_GL_LoadLibrary(nullptr) != 0)
            return fail(std::string("no OpenGL ES library: ") + SDL_GetError());
        glLoaded = true;
    }

    // From here on a failed return destroys p, and the destructor checks for a missing window or
    // context, so a half-built platform is cleaned up.
    std::unique_ptr<Platform> p(new Platform());
    // These attributes must be set before the window is made, since SDL chooses the window's pixel
    // format from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A width or height of zero or less is raised to 1.
    p->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, options.width), std::max(1, options.height), flags);
    if (!p->window_) return fail(std::string("cannot open a window: ") + SDL_GetError());
    p->fullscreen_ = options.fullscreen;
    // Must come before setVsync(), because the swap interval applies to the current context.
    if (Status context = p->makeContext(); !context) return fail(context.error());
    p->setVsync(options.vsync);
    FramePacing::setTargetFrameRate(options.targetFrameRate);
    // A hidden window may not get input focus, so it is treated as focused from the start;
    // otherwise relative mouse mode would stay off for it.
    p->focused_ = (SDL_GetWindowFlags(p->window_) & SDL_WINDOW_INPUT_FOCUS) != 0 || options.hidden;
    p->relativeWanted_ = options.relativeMouse;
    p->updateRelativeMouse();
    p->openControllers();
    gCurrent = p.get();
    Platform* raw = p.get();
    // The callback holds a plain pointer to this platform, so the destructor has to take it back
    // before the object goes.
    Haptics::setDevice([raw](float seconds, float strength) { return raw->vibrate(seconds, strength); });
    return p;
}

Status Platform::makeContext() {
    context_ = SDL_GL_CreateContext(window_);
    if (!context_)
        return Status::failure(std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(window_, context_);
    // Raises the generation once the context is current, so objects made from now on carry the new
    // number.
    GlContext::began();
    return {};
}

Platform* Platform::current() {
    return gCurrent;
}

Platform::~Platform() {
    // If a newer platform has become current, its registration and its vibration device are left
    // alone.
    if (gCurrent == this) {
        gCurrent = nullptr;
        Haptics::setDevice(nullptr);
    }
    closeControllers();
    if (context_) {
        // The fence has to go first: after ended() the context no longer counts as alive, and
        // release() would just forget the fence without deleting it.
        fence_.release();
        GlContext::ended();
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    if (window_) SDL_DestroyWindow(window_);
    // The finger table is shared by the whole process. Fingers still down when the window closes
    // would otherwise keep their numbers for the next platform.
    gFingers.clear();
    // Video stays initialised: quitting it unloads the GL driver (see create()).
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

// Swaps the context while keeping the window. Both ended() and began() raise the generation, so a
// first context with generation 1 is followed by one with 3, and objects that remember 1 can tell
// their names are dead.
Status Platform::recreateContext() {
    if (context_) {
        fence_.release();
        GlContext::ended();
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (Status made = makeContext(); !made) return made;
    // The swap interval belongs to the context, so the new one needs the remembered setting again.
    setVsync(vsync_);
    return {};
}

void Platform::openControllers() {
    // The controllers already plugged in arrive as device-added events on the first pump, as
    // later ones do, so that the input state counts every one of them.
    if (SDL_NumHaptics() > 0) {
        // Just the first haptic device is used. If it cannot rumble it is closed and haptic_ goes
        // back to null, which makes vibrate() skip it.
        haptic_ = SDL_HapticOpen(0);
        if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
            SDL_HapticClose(haptic_);
            haptic_ = nullptr;
        }
    }
}

// Returns true for a newly opened controller alone; pump() relies on this to report each
// connection once. The argument is SDL's device index, which can shift as devices come and go, so
// the comparison uses the instance id.
bool Platform::openController(int deviceIndex) {
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) return false;
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    for (SDL_GameController* open : controllers_) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(open)) != id) continue;
        // Already open (SDL counts each open): give back the extra reference.
        SDL_GameControllerClose(c);
        return false;
    }
    controllers_.push_back(c);
    return true;
}

void Platform::closeControllers() {
    for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
    controllers_.clear();
    if (haptic_) SDL_HapticClose(haptic_);
    haptic_ = nullptr;
}

void Platform::actOnLifecycle(InputState& state) {
    // Taking the flags clears them, so a later call for the same queued events finds nothing left
    // to do. If the app left and came back between two calls, both flags are set and the leave is
    // still reported before the return.
    const AppLifecycleWatch::Pending pending = lifecycle_.take();
    if (pending.left) {
        background_ = true;
        state.apply({.type = InputEvent::Type::FocusLost});
        AppEvents::dispatch(AppEvent::DidEnterBackground);
    }
    // A phone may have thrown the context away while in the background.
    if (pending.deviceReset || (pending.returned && SDL_GL_MakeCurrent(window_, context_) != 0))
        recreateContext();
    // Comes after the context check, so foreground listeners do not run before a lost context has
    // been dealt with.
    if (pending.returned) {
        background_ = false;
        AppEvents::dispatch(AppEvent::DidEnterForeground);
    }
}

void Platform::pump(InputState& state) {
    // Both sizes are read once per pump, so a resize within this batch of events takes effect at
    // the next one. For an 800 x 600 window with a 1600 x 1200 drawable the scale is 2, and a
    // mouse at (100, 50) is reported at (200, 100). A zero-sized window falls back to a scale of
    // 1.
    const glm::ivec2 win = windowSize();
    const glm::ivec2 fb = drawableSize();
    // Positions reach the game in framebuffer pixels, the unit the UI draws in.
    const glm::vec2 scale(win.x > 0 ? float(fb.x) / float(win.x) : 1.0f,
                          win.y > 0 ? float(fb.y) / float(win.y) : 1.0f);
    actOnLifecycle(state);
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_APP_TERMINATING:
                quit_ = true;
                AppEvents::dispatch(AppEvent::Terminating);
                break;
            case SDL_APP_LOWMEMORY:
                AppEvents::dispatch(AppEvent::LowMemory);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                AppEvents::dispatch(AppEvent::WillEnterBackground);
                break;
            case SDL_APP_DIDENTERBACKGROUND:
            case SDL_APP_DIDENTERFOREGROUND:
            case SDL_RENDER_DEVICE_RESET:
                actOnLifecycle(state);  // the watch has seen them as they came
                break;
            case SDL_APP_WILLENTERFOREGROUND:
                AppEvents::dispatch(AppEvent::WillEnterForeground);
                break;
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        focused_ = true;
                        // Must follow the change of focused_, which decides whether the pointer
                        // may be captured.
                        updateRelativeMouse();
                        AppEvents::dispatch(AppEvent::FocusGained);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        focused_ = false;
                        updateRelativeMouse();
                        state.apply({.type = InputEvent::Type::FocusLost});
                        AppEvents::dispatch(AppEvent::FocusLost);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // Minimising counts as going to the background, unless background_ says
                        // the app is already there.
                        if (!background_) {
                            background_ = true;
                            AppEvents::dispatch(AppEvent::DidEnterBackground);
                        }
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        if (background_) {
                            background_ = false;
                            AppEvents::dispatch(AppEvent::DidEnterForeground);
                        }
                        break;
                    default:
                        break;
                }
                break;
            case SDL_KEYDOWN: {
                const SDL_Keysym& k = ev.key.keysym;
                bool altEnter = k.scancode == SDL_SCANCODE_RETURN && (k.mod & KMOD_ALT);
                // Key repeats are left out, or holding F11 would keep flipping the mode. The key
                // press still goes on to the input state.
                if (!ev.key.repeat && (k.scancode == SDL_SCANCODE_F11 || altEnter)) toggleFullscreen();
                state.apply(InputEvent::keyDown(keyFromScancode(k.scancode)));
                break;
            }
            case SDL_KEYUP:
                state.apply(InputEvent::keyUp(keyFromScancode(ev.key.keysym.scancode)));
                break;
            case SDL_MOUSEMOTION:
                if (ev.motion.which == SDL_TOUCH_MOUSEID) break;  // the touch events carry it
                // The position is scaled to framebuffer pixels, while the relative motion is
                // passed on in SDL's own units.
                state.apply(InputEvent::mouseMove(glm::vec2(ev.motion.x, ev.motion.y) * scale));
                state.apply(InputEvent::mouseMotion(glm::vec2(ev.motion.xrel, ev.motion.yrel)));
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID) break;
                // The position goes in before the button, so a click lands where it was made even
                // if no motion event came first.
                state.apply(InputEvent::mouseMove(glm::vec2(ev.button.x, ev.button.y) * scale));
                state.apply(ev.type == SDL_MOUSEBUTTONDOWN
                                ? InputEvent::mouseDown(mouseButtonFromSdl(ev.button.button))
                                : InputEvent::mouseUp(mouseButtonFromSdl(ev.button.button)));
                break;
            case SDL_MOUSEWHEEL:
                state.apply(InputEvent::wheel(ev.wheel.preciseY));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives finger positions as fractions of the window, so they are multiplied by
                // the framebuffer size and not by scale: x = 0.5 on a 1920-pixel-wide framebuffer
                // is 960.
                glm::vec2 p(ev.tfinger.x * float(fb.x), ev.tfinger.y * float(fb.y));
                int finger = fingerIndex(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
                if (finger < 0) break;
                auto type = ev.type == SDL_FINGERDOWN ? InputEvent::Type::TouchDown
                            : ev.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                                      : InputEvent::Type::TouchMove;
                state.apply(InputEvent::touch(type, finger, p));
                // The number is freed after the lift has been applied; the next finger down may
                // get it again.
                if (ev.type == SDL_FINGERUP) gFingers.erase(ev.tfinger.fingerId);
                break;
            }
            case SDL_CONTROLLERDEVICEADDED:
                if (openController(ev.cdevice.which)) state.apply(InputEvent::gamepadConnection(true));
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // Here which is an instance id, whereas the added event carries a device index.
                // The predicate closes the matching controller as it is removed from the list, so
                // no closed pointer stays behind, and the input state hears of it just when a
                // controller from the list went.
                if (std::erase_if(controllers_, [&](SDL_GameController* c) {
                        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) != ev.cdevice.which)
                            return false;
                        SDL_GameControllerClose(c);
                        return true;
                    }) > 0)
                    state.apply(InputEvent::gamepadConnection(false));
                break;
            case SDL_CONTROLLERAXISMOTION: {
                GamepadAxis a = axisFromSdl(ev.caxis.axis);
                // Scales SDL's 16-bit range to about -1 to 1: 32767 gives exactly 1, and -32768 a
                // hair below -1.
                state.apply(InputEvent::gamepadAxis(a, float(ev.caxis.value) / 32767.0f));
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                state.apply(InputEvent::gamepadButton(buttonFromSdl(ev.cbutton.button),
                                                      ev.type == SDL_CONTROLLERBUTTONDOWN));
                break;
            default:
                break;
        }
    }
}

void Platform::present() {
    SDL_GL_SwapWindow(window_);
    fence_.frameShown();
    const int fps = FramePacing::targetFrameRate();
    // A target of zero or less turns the sleep off and leaves the pace to the swap and the fence.
    if (fps <= 0) return;
    using clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
    auto now = clock::now();
    // After a stall (loading, a breakpoint) start afresh instead of racing to catch up.
    if (nextFrame_ + frame < now) nextFrame_ = now;
    if (nextFrame_ > now) std::this_thread::sleep_until(nextFrame_);
    // Steps on from the planned time, not from the time of waking, so small oversleeps do not add
    // up. At 60 fps, a frame due at 100 ms that wakes at 101 ms is still followed by one due at
    // about 116.7 ms.
    nextFrame_ += frame;
}

glm::ivec2 Platform::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 Platform::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

std::string Platform::videoDriver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

void Platform::setFullscreen(bool on) {
    // fullscreen_ changes when SDL reports success, so it keeps matching the window after a
    // refused switch.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen_ = on;
}

void Platform::setVsync(bool on) {
    // Remembered even if the driver refuses it, because recreateContext() applies it again.
    vsync_ = on;
    // Adaptive vsync first, then plain; a driver without either just runs unsynchronised.
    if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Platform::setRelativeMouse(bool wanted) {
    relativeWanted_ = wanted;
    updateRelativeMouse();
}

void Platform::updateRelativeMouse() {
    // The wish and the focus are kept apart: losing focus frees the pointer, and regaining it
    // captures the pointer again without a new request.
    bool on = relativeWanted_ && focused_;
    // Leaving early when nothing changes also avoids the flush below, which would throw away real
    // motion.
    if (on == relativeMouseActive()) return;
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0 && on) {
        // No raw relative motion here: fall back to keeping the pointer centred by warping.
        SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "1");
        SDL_SetRelativeMouseMode(SDL_TRUE);
    }
    // The switch itself produces a jump of motion; drop it.
    SDL_FlushEvent(SDL_MOUSEMOTION);
}

bool Platform::relativeMouseActive() const {
    return SDL_GetRelativeMouseMode() == SDL_TRUE;
}

bool Platform::vibrate(float seconds, float strength) {
    // The length is held to 0 to 5 seconds before the cast to an unsigned type: 10 becomes 5000 ms
    // and a negative length 0.
    const Uint32 ms = static_cast<Uint32>(std::clamp(seconds, 0.0f, 5.0f) * 1000.0f);
    const float s = std::clamp(strength, 0.0f, 1.0f);
    for (SDL_GameController* c : controllers_) {
        // Both rumble motors get the same 16-bit strength; 0.5 becomes 32767.
        const Uint16 v = static_cast<Uint16>(s * 0xFFFF);
        // SDL returns 0 on success, so the first controller that accepts ends the search. The
        // haptic device is tried when none does.
        if (SDL_GameControllerRumble(c, v, v, ms) == 0) return true;
    }
    if (haptic_ && SDL_HapticRumblePlay(haptic_, s, ms) == 0) return true;
    return false;
}

}  // namespace engine
