#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine {

namespace detail {
struct TweenPool;
}

/// Which clock a tween runs on: scaled game time stands still at time scale 0, real time never.
enum class TweenClock { Scaled, Real };

/// A handle on a tween of the Tweens subsystem. The setters return the handle so a tween is set
/// up in one expression; after the tween has ended or its object is gone, every call is harmless
/// and `active()` is false.
class Tween {
public:
    Tween() = default;

    Tween& ease(Ease e);
    Tween& clock(TweenClock c);
    Tween& realTime() { return clock(TweenClock::Real); }
    /// Waits this long (on the tween's clock) before the tween starts and takes its start value.
    Tween& delay(double seconds);
    /// Called once when the tween reaches its end; not called when it is killed or its object dies.
    Tween& onComplete(std::function<void()> fn);

    void pause();
    void resume();
    /// Stops the tween where it is, without its completion call.
    void kill();
    /// Jumps to the end value and makes the completion call now.
    void complete();

    bool active() const;
    bool paused() const;
    /// Elapsed fraction of the duration, before easing; 1 once the tween no longer runs.
    float progress() const;

private:
    friend class Tweens;
    Tween(std::weak_ptr<detail::TweenPool> pool, uint64_t id) : pool_(std::move(pool)), id_(id) {}
    std::weak_ptr<detail::TweenPool> pool_;
    uint64_t id_ = 0;
};

}  // namespace engine
