#pragma once

#include <glm/glm.hpp>

namespace engine {

/// A rectangle in screen pixels: top-left corner (y grows downwards), width and height.
struct Rect2D {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    bool contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    /// The overlap of two rectangles (empty, with zero size, when they do not meet).
    Rect2D intersect(const Rect2D& o) const;
};

}  // namespace engine
