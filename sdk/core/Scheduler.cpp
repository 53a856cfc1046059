/*
 * Keeps timers in a map sorted by due time and runs them from advance(), on a clock that never
 * goes back.
 */
#include "sdk/core/Scheduler.h"

#include <algorithm>
#include <vector>

namespace sdk {

Scheduler::TimerId Scheduler::after(double seconds, std::function<void()> fn) {
    TimerId id = next_++;
    // At now_ = 10, a 2 s delay with id 5 gets the key (12, 5); a negative delay counts as 0.
    timers_.emplace(std::make_pair(now_ + std::max(0.0, seconds), id), std::move(fn));
    return id;
}

void Scheduler::cancel(TimerId id) {
    std::erase_if(timers_, [id](const auto& entry) { return entry.first.second == id; });
}

void Scheduler::advance(double dt) {
    // The clock jumps to its new time before any timer runs, so a delay set inside a callback
    // counts from there.
    now_ += std::max(0.0, dt);
    const TimerId firstNew = next_;
    std::vector<std::pair<double, TimerId>> due;
    for (const auto& [key, fn] : timers_) {
        if (key.first > now_) break;
        if (key.second < firstNew) due.push_back(key);
    }
    for (const auto& key : due) {
        auto it = timers_.find(key);
        if (it == timers_.end()) continue;  // cancelled by an earlier timer of this advance
        // Moved out and erased before the call, so the callback can change timers_ freely.
        auto fn = std::move(it->second);
        timers_.erase(it);
        fn();
    }
}

}  // namespace sdk
