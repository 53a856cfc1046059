/*
 * Keeps process-wide state for three small services: app-event listeners, the vibration device
 * with its request count, and the wanted frame rate. Nothing here takes a lock, so calls from
 * several threads need care by the caller.
 */
#include "engine/platform/AppEvents.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

struct Listener {
    int id;
    std::function<void(AppEvent)> callback;
};

// Built on first use, so a static initialiser in another source file can already subscribe.
std::vector<Listener>& listeners() {
    static std::vector<Listener> l;
    return l;
}
int gNextId = 1;
int gVibrations = 0;
std::function<bool(float, float)>& device() {
    static std::function<bool(float, float)> d;
    return d;
}

}  // namespace

int AppEvents::subscribe(std::function<void(AppEvent)> callback) {
    const int id = gNextId++;
    listeners().push_back({id, std::move(callback)});
    return id;
}

void AppEvents::unsubscribe(int id) {
    std::erase_if(listeners(), [&](const Listener& l) { return l.id == id; });
}

void AppEvents::dispatch(AppEvent event) {
    // Walks a snapshot of ids, since callbacks may change the list. A listener added meanwhile
    // waits for the next event, and a removed one fails the lookup.
    std::vector<int> ids;
    for (const Listener& l : listeners()) ids.push_back(l.id);
    for (int id : ids) {
        auto& all = listeners();
        auto it = std::find_if(all.begin(), all.end(), [&](const Listener& l) { return l.id == id; });
        if (it == all.end()) continue;  // unsubscribed by an earlier listener
        auto callback = it->callback;   // the listener may unsubscribe itself while it runs
        callback(event);
    }
}

void AppEvents::clear() {
    listeners().clear();
}

bool Haptics::vibrate(float seconds, float strength) {
    // Counted before the device is asked, so refused requests count too.
    ++gVibrations;
    return device() ? device()(seconds, strength) : false;
}

int Haptics::requests() {
    return gVibrations;
}
void Haptics::resetCount() {
    gVibrations = 0;
}
void Haptics::setDevice(std::function<bool(float, float)> d) {
    device() = std::move(d);
}

namespace {
int gTargetFrameRate = 60;
}  // namespace

void FramePacing::setTargetFrameRate(int fps) {
    gTargetFrameRate = fps;
}
int FramePacing::targetFrameRate() {
    return gTargetFrameRate;
}

}  // namespace engine
