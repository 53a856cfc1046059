#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace sdk {

/// Timers on the SDKs' own clock, which the frame advances by real (unscaled) time, so that the
/// stand-ins keep answering while the game's time scale is 0. Main thread only.
class Scheduler {
public:
    using TimerId = uint64_t;

    /// Runs `fn` once `seconds` have passed; 0 means at the next advance.
    TimerId after(double seconds, std::function<void()> fn);
    void cancel(TimerId id);
    /// Moves the clock on and runs the timers that fall due, earliest first (ties in the order they
    /// were set). Timers set while this runs wait for the next advance.
    void advance(double dt);
    double now() const { return now_; }
    size_t pending() const { return timers_.size(); }
    void clear() { timers_.clear(); }

private:
    double now_ = 0.0;
    TimerId next_ = 1;
    // keyed by (due time, id): ordered by due time, then by scheduling order
    std::map<std::pair<double, TimerId>, std::function<void()>> timers_;
};

}  // namespace sdk
