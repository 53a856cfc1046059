/*
 * Turns each co_await into a record the scheduler can test. The timed awaiters fill the Wait in
 * the suspended coroutine's promise, and the scheduler later resumes it by that record. A child
 * routine runs at once on its parent's clock and is recorded there only if it suspends.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Rethrows only to tell the types apart. The exception ends here, so the routine counts as done
// and an awaiting parent goes on.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log::error("routine ended by an exception: {}", e.what());
    } catch (...) {
        log::error("routine ended by an unknown exception");
    }
}

// Ending a routine in mid-wait also destroys its child, and so on down the chain.
Routine::promise_type::~promise_type() {
    if (wait.child) wait.child.destroy();
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (h_) h_.destroy();
}

// False resumes the parent at once, so a child that never suspends costs no frame. The handle is
// cleared after destroy or handover, or ~ChildAwaiter would destroy the frame twice.
bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    child.promise().clock = parent.promise().clock;
    child.resume();
    if (child.done()) {
        child.destroy();
        child = {};
        return false;
    }
    auto& w = parent.promise().wait;
    w.kind = Wait::Kind::Child;
    w.child = child;
    child = {};
    return true;
}

Routine::ChildAwaiter::~ChildAwaiter() {
    if (child) child.destroy();
}

namespace {
Routine::Wait& waitOf(Routine::Handle h) {
    return h.promise().wait;
}

// A routine waits on the clock of its owner's world, whichever world is current.
const Time& clockOf(Routine::Handle h) {
    const Time* clock = h.promise().clock;
    return clock ? *clock : World::current()->time();
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const {
    const Time& t = clockOf(h);
    auto& w = waitOf(h);
    w.kind = Routine::Wait::Kind::Scaled;
    w.at = t.time + seconds;
    w.frame = t.frameCount;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
    const Time& t = clockOf(h);
    auto& w = waitOf(h);
    w.kind = Routine::Wait::Kind::Realtime;
    w.at = t.unscaledTime + seconds;
    w.frame = t.frameCount;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& w = waitOf(h);
    w.kind = Routine::Wait::Kind::NextFrame;
    w.frame = clockOf(h).frameCount;
}

void WaitUntil::await_suspend(Routine::Handle h) {
    auto& w = waitOf(h);
    w.kind = Routine::Wait::Kind::Until;
    w.frame = clockOf(h).frameCount;
    w.until = std::move(predicate);
}

}  // namespace engine
