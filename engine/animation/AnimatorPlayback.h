#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "engine/animation/AnimatorController.h"

namespace engine {

/// Where an animation controller stands: its current state, the time spent in it and the
/// triggers waiting to be used. Knows nothing of objects; Animator applies the pose.
class AnimatorPlayback {
public:
    explicit AnimatorPlayback(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController& controller() const { return *controller_; }
    int currentIndex() const { return current_; }
    const AnimatorController::State& current() const { return controller_->states[current_]; }
    const std::string& currentState() const { return current().name; }
    /// Seconds since the current state was entered (not wrapped by looping).
    double timeInState() const { return time_; }
    /// Time in state over clip length: 1 at the end of the first play, 2.5 halfway through the
    /// third loop. 0 for a state without a clip or length.
    double normalizedTime() const;

    /// Goes to a state. Asking for the current state again leaves it playing where it is unless
    /// a normalized time is given. False for an unknown state (nothing changes).
    bool play(std::string_view state, std::optional<double> normalizedTime = std::nullopt);
    /// Sets a trigger; it stays set until a transition uses it. False when no transition uses
    /// that trigger (nothing is set).
    bool setTrigger(std::string_view trigger);
    void resetTrigger(std::string_view trigger);
    bool isTriggerSet(std::string_view trigger) const;
    /// Back to the default state with no trigger set.
    void reset();

    /// Runs `dt` seconds: trigger transitions first, then time, then transitions at clip end.
    /// At most one transition is taken per call; it is returned (null when none was).
    const AnimatorController::Transition* advance(double dt);

private:
    bool endReached() const;
    void enter(int state);

    std::shared_ptr<const AnimatorController> controller_;
    int current_ = 0;
    double time_ = 0.0;
    std::set<std::string, std::less<>> triggers_;
};

}  // namespace engine
