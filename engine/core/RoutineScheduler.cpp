/*
 * Starts routines, resumes them when their waits are over and frees their coroutine frames.
 * start() runs a routine up to its first suspension; after that each run() tests the Wait left in
 * its promise. Ending a routine only marks its entry dead, and compact() removes dead entries once
 * no routine is on the stack.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Frame times are sums of many small steps; a wait of exactly n frames must not miss by an ulp.
constexpr double kTimeEpsilon = 1e-9;

// The frame test makes every timed wait last into a later frame: zero seconds awaited in frame 10
// ends in frame 11 at the earliest. It also keeps the predicate from being called in the frame
// that set it.
bool waitOver(const Routine::Wait& w, const Time& t) {
    using K = Routine::Wait::Kind;
    switch (w.kind) {
        case K::None:
            return true;
        case K::Scaled:
            return t.frameCount > w.frame && t.time + kTimeEpsilon >= w.at;
        case K::Realtime:
            return t.frameCount > w.frame && t.unscaledTime + kTimeEpsilon >= w.at;
        case K::NextFrame:
            return t.frameCount > w.frame;
        case K::Until:
            return t.frameCount > w.frame && (!w.until || w.until());
        case K::Child:
            return false;
    }
    return true;
}
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_)
        if (!e->dead && e->handle) e->handle.destroy();
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    if (!routine.valid()) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        log::warn("routine not started: object '{}' is inactive", owner.gameObject().name());
        return {};
    }
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = &owner;
    entry->handle = routine.release();
    entry->handle.promise().clock = &owner.world().time();
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    const uint64_t id = e.id;
    resume(e, true, nullptr);
    return e.dead ? RoutineHandle{} : RoutineHandle{id};
}

void RoutineScheduler::resume(Entry& e, bool first, const Time* time) {
    e.running = true;
    bool done;
    if (first) {
        e.handle.resume();
        done = e.handle.done();
    } else {
        done = advance(e.handle, *time);
    }
    e.running = false;
    if (done || e.stopRequested) kill(e);
}

// Works from the innermost child outwards. When a child finishes, its frame is destroyed and the
// parent resumes in the same call, without losing a frame.
bool RoutineScheduler::advance(Routine::Handle h, const Time& time) {
    auto& w = h.promise().wait;
    if (w.kind == Routine::Wait::Kind::Child) {
        if (!advance(w.child, time)) return false;
        w.child.destroy();
        w.child = {};
    } else if (!waitOver(w, time)) {
        return false;
    }
    // Cleared before resuming, because the routine may write its next wait into this same record.
    w.kind = Routine::Wait::Kind::None;
    w.until = nullptr;
    h.resume();
    return h.done();
}

// A coroutine can't be destroyed while it executes, so a routine that stops itself is only flagged
// here; resume() calls kill() again once it has suspended.
void RoutineScheduler::kill(Entry& e) {
    if (e.dead) return;
    if (e.running) {
        e.stopRequested = true;  // destroyed once it suspends
        return;
    }
    e.dead = true;
    if (e.handle) e.handle.destroy();
    e.handle = {};
    needsCompact_ = true;
}

void RoutineScheduler::stop(RoutineHandle handle) {
    for (auto& e : entries_)
        if (e->id == handle.id && !e->dead) kill(*e);
}

void RoutineScheduler::stopAll(const Component& owner) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i]->owner == &owner && !entries_[i]->dead) kill(*entries_[i]);
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    for (const auto& e : entries_)
        if (e->id == handle.id) return !e->dead && !e->stopRequested;
    return false;
}

size_t RoutineScheduler::activeCount() const {
    return static_cast<size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->dead; }));
}

void RoutineScheduler::run(const Time& time) {
    // The count is fixed up front: routines started during this loop have already had their first
    // step in start() and wait for the next run.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.dead || e.running) continue;
        resume(e, false, &time);
    }
    compact();
}

void RoutineScheduler::compact() {
    if (!needsCompact_) return;
    // Erasing now would free an Entry that a resume() further up the stack still uses.
    for (const auto& e : entries_)
        if (e->running) return;  // a routine is on the stack; compact later
    std::erase_if(entries_, [](const auto& e) { return e->dead; });
    needsCompact_ = false;
}

}  // namespace engine
