/*
 * Implements the tween handle, which holds only a weak pool pointer and an id. Each call looks the
 * record up afresh, so it does nothing, or returns a default, once the pool, the record or its
 * owner is gone. Changes are written into the record and take effect when the pool's next update
 * reads it.
 */
#include "engine/tween/Tween.h"

#include "engine/tween/TweenPool.h"

namespace engine {

namespace {

// The returned pointer is for immediate use: records are destroyed when an update sweeps out the
// dead ones.
detail::TweenRecord* lookup(const std::weak_ptr<detail::TweenPool>& pool, uint64_t id) {
    auto p = pool.lock();
    if (!p) return nullptr;
    detail::TweenRecord* r = p->find(id);
    if (r && !r->owner) return nullptr;
    return r;
}

}  // namespace

Tween& Tween::ease(Ease e) {
    if (auto* r = lookup(pool_, id_)) r->ease = e;
    return *this;
}

Tween& Tween::clock(TweenClock c) {
    if (auto* r = lookup(pool_, id_)) r->clock = c;
    return *this;
}

Tween& Tween::delay(double seconds) {
    auto* r = lookup(pool_, id_);
    // A tween that already took its start value (one of duration 0) cannot be delayed any more.
    if (r && !r->started) r->delay = std::max(0.0, seconds);
    return *this;
}

Tween& Tween::onComplete(std::function<void()> fn) {
    if (auto* r = lookup(pool_, id_)) r->complete = std::move(fn);
    return *this;
}

void Tween::pause() {
    if (auto* r = lookup(pool_, id_)) r->paused = true;
}

void Tween::resume() {
    if (auto* r = lookup(pool_, id_)) r->paused = false;
}

void Tween::kill() {
    if (auto* r = lookup(pool_, id_)) r->dead = true;
}

void Tween::complete() {
    auto* r = lookup(pool_, id_);
    if (!r || r->done) return;
    // A tween still in its delay has no start value yet, so it is taken before the end value is
    // applied.
    if (!r->started) r->start();
    r->elapsed = r->duration;
    r->applyNow();
    r->done = true;
    r->dead = true;
    // The record is already dead and the function moved out, so a nested complete() on this handle
    // finds nothing and cannot call it twice.
    if (auto fn = std::move(r->complete)) fn();
}

bool Tween::active() const {
    auto* r = lookup(pool_, id_);
    return r && !r->done;
}

bool Tween::paused() const {
    auto* r = lookup(pool_, id_);
    return r && r->paused;
}

float Tween::progress() const {
    auto* r = lookup(pool_, id_);
    return r && !r->done ? r->progress() : 1.f;
}

}  // namespace engine
