/*
 * Registers with SDL for the lifetime of the object, runs the hooks as events arrive and leaves
 * flags for take() to collect.
 */
#include "engine/platform/AppLifecycleWatch.h"

#include <SDL.h>

namespace engine {

AppLifecycleWatch::AppLifecycleWatch() {
    SDL_AddEventWatch(&AppLifecycleWatch::watch, this);
}

AppLifecycleWatch::~AppLifecycleWatch() {
    SDL_DelEventWatch(&AppLifecycleWatch::watch, this);
}

void AppLifecycleWatch::setHooks(Hooks hooks) {
    const std::scoped_lock lock(hooksMutex_);
    hooks_ = std::move(hooks);
}

AppLifecycleWatch::Pending AppLifecycleWatch::take() {
    // Each exchange reads and clears in one step, so an event that arrives during the call is
    // reported now or next time, not lost.
    return {left_.exchange(false), returned_.exchange(false), reset_.exchange(false)};
}

int AppLifecycleWatch::watch(void* self, SDL_Event* event) {
    auto* w = static_cast<AppLifecycleWatch*>(self);
    switch (event->type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            // The first of the two does the work; a trip away is one leave and one return.
            if (!w->background_.exchange(true)) {
                // Held while the hook runs, so setHooks() waits for it to finish. A hook must not
                // call setHooks() itself, as this mutex is not recursive.
                const std::scoped_lock lock(w->hooksMutex_);
                if (w->hooks_.leave) w->hooks_.leave();
                w->left_ = true;
            }
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (w->background_.exchange(false)) {
                const std::scoped_lock lock(w->hooksMutex_);
                if (w->hooks_.back) w->hooks_.back();
                w->returned_ = true;
            }
            break;
        case SDL_RENDER_DEVICE_RESET:
            w->reset_ = true;
            break;
        default:
            break;
    }
    // SDL ignores the result of an event watch.
    return 1;
}

}  // namespace engine
