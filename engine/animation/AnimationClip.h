#pragma once
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

/// Which part of a transform a curve moves; rotations are keyed as euler angles in degrees.
enum class AnimatedProperty { Position, Rotation, Scale };

/// Key frames of one property of one object below the animated one.
struct AnimationCurve {
    enum class Interpolation { Linear, Smooth, Step };
    struct Key {
        double time;
        Vec3 value;
    };
    std::string path;  ///< child path from the animated object, "" for the object itself
    AnimatedProperty property = AnimatedProperty::Position;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Key> keys;  ///< ordered by time

    Vec3 sample(double time) const;
};

/// A clip: curves over a length of time, played once or looped.
///
/// Data: {"length": 1.2, "loop": true, "curves": [{"path": "ArmL", "property": "rotation",
/// "interpolation": "smooth", "keys": [[0, [30, 0, 0]], [0.6, [-30, 0, 0]], [1.2, [30, 0, 0]]]}]}.
/// Without "length" the clip lasts until its last key.
struct AnimationClip {
    std::string name;
    double length = 0.0;
    bool loop = false;
    std::vector<AnimationCurve> curves;

    /// The clip's local time for a time since it started: wrapped when looping, else held at the end.
    double localTime(double timeInState) const;

    /// Reads a clip; errors name `source` and the field.
    static Result<AnimationClip> fromJson(const nlohmann::json& j, const std::string& source);
};

}  // namespace engine
