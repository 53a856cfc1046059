/*
 * Runs the state machine over a shared controller that it never changes: the mutable part is the
 * current state, the time in it and the set of pending triggers. Triggers wait in the set until
 * advance() consumes them or they are reset, and each change of state goes through enter() or
 * reset(), which restart the time at 0.
 */
#include "engine/animation/AnimatorPlayback.h"

namespace engine {

AnimatorPlayback::AnimatorPlayback(std::shared_ptr<const AnimatorController> controller)
    : controller_(std::move(controller)) {
    reset();
}

double AnimatorPlayback::normalizedTime() const {
    const auto& clip = current().clip;
    if (!clip || clip->length <= 0.0) return 0.0;
    return time_ / clip->length;
}

bool AnimatorPlayback::play(std::string_view state, std::optional<double> normalizedTime) {
    int index = controller_->findState(state);
    if (index < 0) return false;
    if (index != current_) enter(index);
    if (normalizedTime) {
        const auto& clip = current().clip;
        // For a clip 2 seconds long, 0.25 puts the time at 0.5. Without a clip there is no length
        // to scale by.
        time_ = clip ? *normalizedTime * clip->length : 0.0;
    }
    return true;
}

bool AnimatorPlayback::setTrigger(std::string_view trigger) {
    if (!controller_->hasTrigger(trigger)) return false;
    triggers_.emplace(trigger);
    return true;
}

void AnimatorPlayback::resetTrigger(std::string_view trigger) {
    auto it = triggers_.find(trigger);
    if (it != triggers_.end()) triggers_.erase(it);
}

bool AnimatorPlayback::isTriggerSet(std::string_view trigger) const {
    return triggers_.contains(trigger);
}

void AnimatorPlayback::reset() {
    triggers_.clear();
    current_ = controller_->defaultState;
    time_ = 0.0;
}

bool AnimatorPlayback::endReached() const {
    const auto& clip = current().clip;
    // A state without a clip counts as ended at once. The time is not wrapped, so a looping clip
    // stays ended after its first pass.
    return !clip || time_ >= clip->length;
}

void AnimatorPlayback::enter(int state) {
    current_ = state;
    time_ = 0.0;
}

const AnimatorController::Transition* AnimatorPlayback::advance(double dt) {
    using T = AnimatorController::Transition;
    // A transition from any state does not re-enter its own target, but one that names the current
    // state as both ends does restart it.
    auto leaves = [&](const T& t) { return t.from == current_ || (t.from < 0 && t.to != current_); };
    for (const T& t : controller_->transitions) {
        if (t.trigger.empty() || !leaves(t) || !isTriggerSet(t.trigger)) continue;
        if (t.atEnd && !endReached()) continue;
        // Only the trigger that is used is cleared; others stay pending for later calls. Returning
        // here leaves dt unspent, so the new state starts at exactly 0.
        resetTrigger(t.trigger);
        enter(t.to);
        return &t;
    }
    time_ += dt * current().speed;
    if (!endReached()) return nullptr;
    // Time past the end is not carried over: at 0.95 of a 1 second clip, a step of 0.1 reaches
    // 1.05 and the next state still starts at 0.
    for (const T& t : controller_->transitions) {
        if (!t.atEnd || !leaves(t)) continue;
        if (!t.trigger.empty()) {
            if (!isTriggerSet(t.trigger)) continue;
            resetTrigger(t.trigger);
        }
        enter(t.to);
        return &t;
    }
    return nullptr;
}

}  // namespace engine
