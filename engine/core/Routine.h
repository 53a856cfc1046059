#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

struct Time;

/// A timed routine: a C++20 coroutine that awaits WaitForSeconds, WaitForSecondsRealtime,
/// NextFrame, WaitUntil or another Routine. Start it with Component::startRoutine.
class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Wait {
        enum class Kind { None, Scaled, Realtime, NextFrame, Until, Child };
        Kind kind = Kind::None;
        double at = 0.0;     // time (scaled or real) at which the wait is over
        uint64_t frame = 0;  // frame in which the routine suspended
        std::function<bool()> until;
        Handle child;
    };

    struct promise_type {
        Wait wait;
        /// The clock of the world whose component runs this routine; set when it starts, and
        /// handed to the routines it awaits.
        const Time* clock = nullptr;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        ~promise_type();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(h_); }
    /// Hands the coroutine frame over to the caller (the scheduler).
    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
        ~ChildAwaiter();
    };
    /// Runs another routine inside this one; the outer one goes on when the inner one ends.
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

/// Waits `seconds` of scaled game time: stands still while the time scale is 0.
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until the routine phase of the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until `predicate` holds, tested once per frame from the next frame on.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

}  // namespace engine
