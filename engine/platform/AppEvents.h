#pragma once

#include <functional>

namespace engine {

/// What the operating system tells the app about its life; the app-open ads listen to
/// background/foreground.
enum class AppEvent {
    WillEnterBackground,
    DidEnterBackground,
    WillEnterForeground,
    DidEnterForeground,
    FocusGained,
    FocusLost,
    LowMemory,
    Terminating,
};

/// The process-wide list of listeners to app events. The window's platform delivers them; a
/// headless run has none unless a test dispatches one.
class AppEvents {
public:
    /// Listeners are called in subscription order; returns an id for unsubscribe.
    static int subscribe(std::function<void(AppEvent)> callback);
    static void unsubscribe(int id);
    /// Calls every listener; one may unsubscribe itself or others while this runs.
    static void dispatch(AppEvent event);
    static void clear();
};

/// Device vibration: forwarded to the window's platform when there is one, counted always.
class Haptics {
public:
    /// Returns whether a device took it (false headless or without a motor).
    static bool vibrate(float seconds = 0.25f, float strength = 1.0f);
    /// Vibrations asked for since start (or since resetCount), taken or not.
    static int requests();
    static void resetCount();
    /// Set by the platform while a window is open.
    static void setDevice(std::function<bool(float seconds, float strength)> device);
};

/// The frame rate the game asks for (60 unless set); the window paces its frames to it. Headless
/// runs step fixed frames and only keep the number.
class FramePacing {
public:
    static void setTargetFrameRate(int fps);
    static int targetFrameRate();
};

}  // namespace engine
