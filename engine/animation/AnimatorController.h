#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Result.h"

namespace engine {

/// The states of an animation controller and the transitions between them (one layer).
///
/// Data: {"default": "Idle",
///        "states": [{"name": "Idle", "animation": "animations/monster_idle", "speed": 1},
///                   {"name": "Die", "animation": {...an inline clip...}}],
///        "transitions": [{"from": "any", "to": "Die", "trigger": "Die"},
///                        {"from": "Attack", "to": "Idle", "atEnd": true, "duration": 0.2}]}
/// A transition with a trigger fires when the trigger is set (and, with "atEnd", once the clip
/// has reached its end); one with "atEnd" alone fires when the state's clip reaches its end.
/// "from": "any" leaves every state but the target itself. The first matching transition in
/// the list wins. Without "default" the first state is the default.
struct AnimatorController {
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  ///< null: a state that animates nothing
        double speed = 1.0;
    };
    struct Transition {
        int from = -1;  ///< state index, -1 for any state
        int to = 0;
        std::string trigger;  ///< empty: none
        bool atEnd = false;
        /// Seconds over which the pose blends from the old state into the new one; 0 cuts.
        double duration = 0.0;
    };

    std::string name;
    std::vector<State> states;
    std::vector<Transition> transitions;
    int defaultState = 0;

    int findState(std::string_view state) const;
    /// True when some transition is fired by the trigger.
    bool hasTrigger(std::string_view trigger) const;

    using ClipLoader = std::function<Result<std::shared_ptr<const AnimationClip>>(const std::string& path)>;
    /// Reads a controller; `loadClip` turns an "animation" resource path into a clip.
    static Result<std::shared_ptr<const AnimatorController>> fromJson(const nlohmann::json& j,
                                                                      const std::string& source,
                                                                      const ClipLoader& loadClip);
};

}  // namespace engine
