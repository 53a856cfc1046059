/*
 * Keeps the handlers in a mutex-guarded list inside shared state, so subscribing, raising and
 * disconnecting may happen on different threads. A Connection refers to that state weakly, so
 * disconnecting after the notifier is gone does nothing.
 */
#include "sdk/adnetwork/AppStateNotifier.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace sdk::adnetwork {

struct AppStateNotifier::Shared {
    struct Slot {
        uint64_t id;
        std::shared_ptr<std::function<void(AppState)>> handler;
    };
    mutable std::mutex mutex;
    std::vector<Slot> slots;
    uint64_t next = 1;
};

std::shared_ptr<AppStateNotifier::Shared> AppStateNotifier::makeShared() {
    return std::make_shared<Shared>();
}

Connection AppStateNotifier::subscribe(std::function<void(AppState)> handler) {
    std::lock_guard lock(shared_->mutex);
    const uint64_t id = shared_->next++;
    shared_->slots.push_back({id, std::make_shared<std::function<void(AppState)>>(std::move(handler))});
    std::weak_ptr<Shared> weak = shared_;
    return Connection([weak, id] {
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            std::erase_if(s->slots, [id](const Shared::Slot& slot) { return slot.id == id; });
        }
    });
}

void AppStateNotifier::raise(AppState state) {
    // The handlers are called after the lock is released, so one may subscribe or disconnect
    // without deadlocking on the mutex. The copied pointers keep a function alive if its slot is
    // erased meanwhile.
    std::vector<std::shared_ptr<std::function<void(AppState)>>> handlers;
    {
        std::lock_guard lock(shared_->mutex);
        for (const auto& slot : shared_->slots) handlers.push_back(slot.handler);
    }
    for (const auto& h : handlers) (*h)(state);
}

size_t AppStateNotifier::subscribers() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->slots.size();
}

}  // namespace sdk::adnetwork
