#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorPlayback.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

/// An animation controller on an object: plays the controller's states, whose clips move the
/// transforms of the object and of its children. Runs in the animation phase of the frame, on
/// scaled time unless `unscaledTime` is set. Enabling it starts again from the default state.
class Animator : public Component {
public:
    NR_COMPONENT(Animator);

    /// The controller, by name: "monster_city" is the resource "animators/monster_city".
    AssetRef<"animator"> controller;
    double speed = 1.0;
    bool unscaledTime = false;

    /// Uses a controller built in code instead of the named one.
    void setController(std::shared_ptr<const AnimatorController> c);
    bool hasController() const { return playback_ != nullptr; }

    /// Plays a state (the current one keeps playing unless a normalized time is given).
    /// An unknown state is logged and changes nothing.
    void play(std::string_view state, std::optional<double> normalizedTime = std::nullopt);
    /// Sets a trigger for the controller's transitions; an unknown one is logged.
    void setTrigger(std::string_view trigger);
    void resetTrigger(std::string_view trigger);
    /// The current state on the controller's one layer; "" without a controller.
    const std::string& currentState() const;
    bool isInState(std::string_view state) const { return currentState() == state; }
    double normalizedTime() const { return playback_ ? playback_->normalizedTime() : 0.0; }
    bool hasState(std::string_view state) const;

    /// Advances by `dt` seconds and applies the pose (the Animations subsystem calls it).
    void tick(double dt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    static void Register(TypeRegistry& r);

private:
    struct Binding {
        Ref<GameObject> target;
        AnimatedProperty property;
        Vec3 rest{0.f};
        Quat restRotation{1.f, 0.f, 0.f, 0.f};
    };

    struct Fade {
        int from = -1;  ///< the state blended out, -1 when no blend runs
        double fromTime = 0.0;
        double elapsed = 0.0;
        double duration = 0.0;
    };

    void bind();
    void applyPose();
    /// Where a state's clip stands: the state and the clip's own time (wrapped or held).
    struct ClipTime {
        int state;
        double local;
    };
    ClipTime clipTime(int state, double timeInState) const;
    /// The value a state gives a binding at a time in that state (its rest value when the
    /// state's clip leaves it alone).
    Vec3 sampleVec(const ClipTime& at, size_t binding) const;
    Quat sampleRotation(const ClipTime& at, size_t binding) const;

    std::unique_ptr<AnimatorPlayback> playback_;
    std::vector<Binding> bindings_;
    /// For each state, for each binding, the index of the curve that drives it or -1.
    std::vector<std::vector<int>> curveOf_;
    Fade fade_;
};

}  // namespace engine
