/*
 * Passes callables between threads through a queue whose mutex is never held while a step runs, so
 * a step may itself post.
 */
#include "sdk/core/MainThreadExecutor.h"

#include <utility>

namespace sdk {

void MainThreadExecutor::post(std::function<void()> step) {
    if (!step) return;
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(step));
}

size_t MainThreadExecutor::drain() {
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    for (auto& step : batch) step();
    return batch.size();
}

size_t MainThreadExecutor::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

void MainThreadExecutor::clear() {
    // Declared before the lock, so the dropped steps are destroyed after the mutex is released and
    // their destructors may use the executor.
    std::deque<std::function<void()>> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(queue_);
}

}  // namespace sdk
