#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace sdk {

/// Hands steps from any thread to the main thread, which runs them when the frame drains the
/// queue. A step posted while a drain runs waits for the next drain.
class MainThreadExecutor {
public:
    void post(std::function<void()> step);
    /// Main thread: runs the steps queued before this call, in posting order. Returns how many ran.
    size_t drain();
    size_t pending() const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace sdk
