#pragma once
#include <atomic>
#include <functional>
#include <mutex>

union SDL_Event;

namespace engine {

/// The app's trips to the background, noticed the moment SDL hears of them. On a phone SDL
/// delivers these events on another thread while game code runs only on the main thread, and
/// the queue reaches the main loop only once the app is back: the watcher therefore only calls
/// the hooks (safe on any thread: they pause and resume audio) and raises flags, which the main
/// loop takes before it next polls.
class AppLifecycleWatch {
public:
    /// Called on the thread that delivers the event.
    struct Hooks {
        std::function<void()> leave;
        std::function<void()> back;
    };
    /// What happened since the last take().
    struct Pending {
        bool left = false;
        bool returned = false;
        bool deviceReset = false;  ///< the GL objects are lost (SDL_RENDER_DEVICE_RESET)
    };

    AppLifecycleWatch();
    ~AppLifecycleWatch();
    AppLifecycleWatch(const AppLifecycleWatch&) = delete;
    AppLifecycleWatch& operator=(const AppLifecycleWatch&) = delete;

    void setHooks(Hooks hooks);
    Pending take();
    bool inBackground() const { return background_; }

private:
    static int watch(void* self, SDL_Event* event);

    std::mutex hooksMutex_;
    Hooks hooks_;
    std::atomic<bool> background_{false};
    std::atomic<bool> left_{false};
    std::atomic<bool> returned_{false};
    std::atomic<bool> reset_{false};
};

}  // namespace engine
