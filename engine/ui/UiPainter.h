#pragma once
#include "engine/ui/UiDrawList.h"

namespace engine {
class Draw2D;
class SpriteLibrary;
}  // namespace engine

namespace engine::ui {

/// Draws an interface draw list with the 2D renderer.
class UiPainter {
public:
    /// Draws inside a pass of `draw` that the caller has begun; a sprite missing from `sprites`
    /// draws as a plain rectangle of its colour.
    static void paint(const UiDrawList& list, Draw2D& draw, const SpriteLibrary& sprites);
};

}  // namespace engine::ui
