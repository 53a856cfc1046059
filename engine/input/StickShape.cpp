#include "engine/input/StickShape.h"

#include <algorithm>
#include <cmath>

namespace engine {

float StickShape::apply(float raw) const {
    const float travel = std::clamp(std::abs(raw), 0.0f, 1.0f);
    if (travel <= deadZone || deadZone >= 1.0f) return 0.0f;
    const float t = (travel - deadZone) / (1.0f - deadZone);
    return std::copysign(std::pow(t, std::max(exponent, 0.01f)), raw);
}

glm::vec2 StickShape::apply(glm::vec2 raw) const {
    const float length = glm::length(raw);
    if (length <= 0.0f) return glm::vec2(0.0f);
    // Sticks reach past 1 on the diagonals: the shape is of the distance, capped at the rim.
    return raw / length * apply(std::min(length, 1.0f));
}

}  // namespace engine
