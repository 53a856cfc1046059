#pragma once

#include <cmath>

#include <glm/glm.hpp>

namespace textures {

inline glm::vec4 opaque(glm::vec3 c) {
    return glm::vec4(c, 1.0f);
}

/// 0 outside [edge0 - soft, edge1 + soft], 1 inside [edge0, edge1], smooth in between.
inline float band(float x, float edge0, float edge1, float soft) {
    return glm::smoothstep(edge0 - soft, edge0, x) * (1.0f - glm::smoothstep(edge1, edge1 + soft, x));
}

/// Distance from `x` to the nearest whole number, 0-0.5: grooves and joints on a grid.
inline float toGrid(float x) {
    return std::abs(x - std::round(x));
}

}  // namespace textures
