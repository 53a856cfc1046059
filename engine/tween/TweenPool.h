#pragma once
// The tweens of one Tweens subsystem, shared with the handles that name them.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace engine::detail {

struct TweenRecord {
    uint64_t id = 0;
    Ref<GameObject> owner;
    double duration = 0.0;
    double elapsed = 0.0;
    double delay = 0.0;
    Ease ease = Ease::Linear;
    TweenClock clock = TweenClock::Scaled;
    bool started = false;
    bool paused = false;
    bool done = false;           // reached the end; completion call pending or made
    bool completionDue = false;  // reached the end outside an update: call at the next one
    bool dead = false;           // to be removed
    uint64_t bornInPass = 0;
    std::function<void()> begin;
    std::function<void(float)> apply;
    std::function<void()> complete;

    float progress() const {
        return duration > 0.0 ? static_cast<float>(std::min(elapsed / duration, 1.0)) : 1.f;
    }
    void start() {
        started = true;
        if (begin) begin();
    }
    /// Applies the value at the current progress; true when the end has been reached.
    bool applyNow() {
        float p = progress();
        if (apply) apply(applyEase(ease, p));
        return p >= 1.f;
    }
};

struct TweenPool {
    std::vector<std::unique_ptr<TweenRecord>> records;
    uint64_t nextId = 1;
    uint64_t pass = 0;  // updates run so far

    TweenRecord* find(uint64_t id) const {
        for (const auto& r : records)
            if (r->id == id && !r->dead) return r.get();
        return nullptr;
    }
};

}  // namespace engine::detail
