/*
 * Clips one rectangle to another; spans 0 to 10 and 6 to 16 leave x 6, width 4, and a negative
 * extent becomes 0.
 */
#include "engine/render/Rect2D.h"

#include <algorithm>

namespace engine {

Rect2D Rect2D::intersect(const Rect2D& o) const {
    const float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace engine
