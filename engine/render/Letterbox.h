#pragma once
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// The part of a screen a landscape game uses, in pixels from the top-left corner (x, y, width,
/// height): the whole screen when it is landscape; on a portrait screen, a band of the shape
/// `landscape` (width over height) across its middle, with bars above and below.
inline glm::vec4 landscapeViewport(const glm::vec2& screen, const glm::vec2& landscape) {
    if (screen.y <= screen.x || landscape.x <= 0.0f || landscape.y <= 0.0f) return {0.0f, 0.0f, screen};
    const float height = screen.x * landscape.y / landscape.x;
    return {0.0f, (screen.y - height) * 0.5f, screen.x, height};
}

}  // namespace engine
