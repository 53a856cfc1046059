#pragma once
#include <chrono>
#include <functional>

namespace engine::clock {

using TimePoint = std::chrono::system_clock::time_point;

/// Wall-clock time for the few users that need it (gift timers, ad expiry). Gameplay never
/// reads it: it runs on the world's frame time.
TimePoint now();
/// Replaces the wall clock (tests); an empty function restores the system clock.
void setSource(std::function<TimePoint()> source);

/// A clock a test moves by hand; installs itself while it lives.
class Manual {
public:
    explicit Manual(TimePoint start = TimePoint(std::chrono::seconds(1767225600)));
    ~Manual();
    Manual(const Manual&) = delete;
    Manual& operator=(const Manual&) = delete;
    void advance(std::chrono::system_clock::duration d) { now_ += d; }
    void set(TimePoint t) { now_ = t; }
    TimePoint get() const { return now_; }

private:
    TimePoint now_;
};

}  // namespace engine::clock
