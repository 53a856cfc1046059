/*
 * Creates tweens and advances them once per update. The public factories reduce every kind of
 * tween to two closures, one capturing the start value and one applying an eased fraction, and
 * pass them to add(), which stores a record in the pool and returns a handle sharing it.
 * afterUpdate() then walks the records, handling delay, start, progress and completion. Ending or
 * killing a tween only marks its record dead; the sweep at the end of afterUpdate() removes it, so
 * records are never erased in the middle of the walk.
 */
#include "engine/tween/Tweens.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/tween/TweenPool.h"

namespace engine {

Tweens::Tweens() : pool_(std::make_shared<detail::TweenPool>()) {}

Tweens::~Tweens() = default;

Tweens& Tweens::of(World& world) {
    if (auto* t = world.subsystem<Tweens>()) return *t;
    return *world.addSubsystem(std::make_unique<Tweens>());
}

Tween Tweens::add(GameObject& owner, double duration, std::function<void()> begin,
                  std::function<void(float)> apply) {
    auto r = std::make_unique<detail::TweenRecord>();
    r->id = pool_->nextId++;
    r->owner.reset(&owner);
    // A negative duration becomes 0 and takes the immediate path below.
    r->duration = std::max(0.0, duration);
    r->clock = defaultClock_;
    r->begin = std::move(begin);
    r->apply = std::move(apply);
    // Added between updates, the tween runs in the next one, whose pass number is higher; added
    // during an update, it carries that pass's own number and is not advanced in it.
    r->bornInPass = pool_->pass;
    if (r->duration <= 0.0) {
        // Nothing to wait for: the value is there at once, the completion call follows in the
        // next update so that it never runs inside the caller's own code.
        r->start();
        r->applyNow();
        r->done = true;
        r->completionDue = true;
    }
    // The id is copied first because r is empty after the move.
    uint64_t id = r->id;
    pool_->records.push_back(std::move(r));
    return Tween(pool_, id);
}

namespace {

template <typename V>
std::function<void(float)> lerpInto(V from, V to, std::function<void(const V&)> set) {
    // Plain linear blend, with the curve already in e: from 2 to 10 at e = 0.25 gives 4. An e
    // above 1 overshoots the target, as elastic and back curves intend.
    return [from, to, set = std::move(set)](float e) { set(from + (to - from) * e); };
}

template <typename V>
std::pair<std::function<void()>, std::function<void(float)>> lerpFromStart(
    std::function<V()> get, V to, std::function<void(const V&)> set) {
    // Both closures share this value: the first fills it when the tween starts, the second reads
    // it on every step. Capturing it by copy would leave the second with a stale start value.
    auto from = std::make_shared<V>();
    return {[from, get = std::move(get)] { *from = get(); },
            [from, to, set = std::move(set)](float e) { set(*from + (to - *from) * e); }};
}

}  // namespace

Tween Tweens::value(GameObject& owner, float from, float to, double duration,
                    std::function<void(float)> set) {
    // No begin closure is needed, since the start value is known now rather than read after the
    // delay.
    return add(owner, duration, nullptr,
               [from, to, set = std::move(set)](float e) { set(from + (to - from) * e); });
}

Tween Tweens::value(GameObject& owner, const Vec3& from, const Vec3& to, double duration,
                    std::function<void(const Vec3&)> set) {
    return add(owner, duration, nullptr, lerpInto<Vec3>(from, to, std::move(set)));
}

Tween Tweens::value(GameObject& owner, const Vec4& from, const Vec4& to, double duration,
                    std::function<void(const Vec4&)> set) {
    return add(owner, duration, nullptr, lerpInto<Vec4>(from, to, std::move(set)));
}

Tween Tweens::to(GameObject& owner, std::function<float()> get, float to, double duration,
                 std::function<void(float)> set) {
    auto from = std::make_shared<float>(0.f);
    return add(
        owner, duration, [from, get = std::move(get)] { *from = get(); },
        [from, to, set = std::move(set)](float e) { set(*from + (to - *from) * e); });
}

Tween Tweens::to(GameObject& owner, std::function<Vec3()> get, const Vec3& to, double duration,
                 std::function<void(const Vec3&)> set) {
    auto [begin, apply] = lerpFromStart<Vec3>(std::move(get), to, std::move(set));
    return add(owner, duration, std::move(begin), std::move(apply));
}

Tween Tweens::to(GameObject& owner, std::function<Vec4()> get, const Vec4& to, double duration,
                 std::function<void(const Vec4&)> set) {
    auto [begin, apply] = lerpFromStart<Vec4>(std::move(get), to, std::move(set));
    return add(owner, duration, std::move(begin), std::move(apply));
}

Tween Tweens::localScale(GameObject& object, const Vec3& target, double duration) {
    // The closures outlive this call, so they hold a Ref instead of the reference; afterUpdate()
    // checks the owner before running them.
    Ref<GameObject> o(&object);
    return to(object, std::function<Vec3()>([o] { return o->transform().localScale(); }), target, duration,
              [o](const Vec3& v) { o->transform().setLocalScale(v); });
}

Tween Tweens::localPosition(GameObject& object, const Vec3& target, double duration) {
    Ref<GameObject> o(&object);
    return to(object, std::function<Vec3()>([o] { return o->transform().localPosition(); }), target, duration,
              [o](const Vec3& v) { o->transform().setLocalPosition(v); });
}

Tween Tweens::position(GameObject& object, const Vec3& target, double duration) {
    Ref<GameObject> o(&object);
    return to(object, std::function<Vec3()>([o] { return o->transform().position(); }), target, duration,
              [o](const Vec3& v) { o->transform().setPosition(v); });
}

Tween Tweens::localRotation(GameObject& object, const Quat& target, double duration) {
    Ref<GameObject> o(&object);
    auto from = std::make_shared<Quat>();
    // Rotations go through slerp, which turns at an even rate along the arc, instead of the
    // component-wise blend used for vectors.
    return add(
        object, duration, [o, from] { *from = o->transform().localRotation(); },
        [o, from, target](float e) { o->transform().setLocalRotation(glm::slerp(*from, target, e)); });
}

void Tweens::killAll(const GameObject& owner) {
    // Only marks the records, so calling this from a completion call during an update does not
    // disturb the loop there.
    for (auto& r : pool_->records)
        if (r->owner.get() == &owner) r->dead = true;
}

size_t Tweens::count() const {
    return static_cast<size_t>(std::count_if(pool_->records.begin(), pool_->records.end(), [](const auto& r) {
        // A zero-duration tween is done from the start but still counts until its completion call
        // has been made.
        return !r->dead && !(r->done && !r->completionDue) && r->owner;
    }));
}

void Tweens::afterUpdate(double dt, double unscaledDt) {
    detail::TweenPool& pool = *pool_;
    // Raised before the loop, so that tweens added from now on carry this pass's number.
    const uint64_t pass = ++pool.pass;
    // Indexes, not iterators: completion calls may add tweens (they wait for the next update).
    for (size_t i = 0; i < pool.records.size(); ++i) {
        // The pointer stays valid if a callback grows the vector, because the vector holds
        // unique_ptrs and only those move.
        detail::TweenRecord* r = pool.records[i].get();
        if (r->dead) continue;
        if (!r->owner) {
            r->dead = true;
            continue;
        }
        if (r->completionDue) {
            r->completionDue = false;
            r->dead = true;
            // Moved out and called last, after the record is marked, so the callback sees this
            // tween as ended and may kill or add others.
            if (auto fn = std::move(r->complete)) fn();
            continue;
        }
        if (r->done || r->paused || r->bornInPass >= pass) continue;
        double step = r->clock == TweenClock::Real ? unscaledDt : dt;
        if (r->delay > 0.0) {
            r->delay -= step;
            if (r->delay > 0.0) continue;
            // The time left over after the delay goes to the tween itself: a delay of 0.5 with a
            // step of 0.75 leaves -0.25, so it advances by 0.25 in this same update.
            step = -r->delay;
            r->delay = 0.0;
        }
        // Runs after the delay, so the start value is the one the object has now, not the one it
        // had when the tween was made.
        if (!r->started) r->start();
        r->elapsed += step;
        if (r->applyNow()) {
            r->done = true;
            r->dead = true;
            if (auto fn = std::move(r->complete)) fn();
        }
    }
    // Also sweeps records marked dead between updates by kill(), complete() or killAll().
    std::erase_if(pool.records, [](const auto& r) { return r->dead; });
}

}  // namespace engine
