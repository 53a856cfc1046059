#pragma once

#include <glm/glm.hpp>

namespace engine {

/// How a thumbstick's raw position becomes input: a round dead zone around the centre that
/// counts as rest, the travel beyond it rescaled to 0..1 so that input starts smoothly at its
/// edge, then raised to `exponent` (above 1: finer control near the centre, full speed at the rim).
struct StickShape {
    float deadZone = 0.2f;
    float exponent = 2.0f;

    /// The shaped stick, its length 0..1 and its direction that of `raw`.
    glm::vec2 apply(glm::vec2 raw) const;
    /// One axis of travel (a trigger, 0..1) through the same dead zone and curve.
    float apply(float raw) const;
};

}  // namespace engine
