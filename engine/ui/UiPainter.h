#pragma once
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace engine {
class Draw2D;
class Platform;
class RenderAssets;
class SpriteLibrary;
}  // namespace engine

namespace engine::ui {

/// Draws an interface draw list with the 2D renderer.
class UiPainter {
public:
    /// Draws inside a pass of `draw` that the caller has begun; a sprite missing from `sprites`
    /// draws as a plain rectangle of its colour.
    static void paint(const UiDrawList& list, Draw2D& draw, const SpriteLibrary& sprites);
    /// Makes the interface draw itself over each frame of the window, in a 2D pass of its own:
    /// laid out in window pixels (where the pointer is), drawn in framebuffer pixels (more of
    /// them on a dense screen). All three must outlive the attachment; detach with
    /// ui.setPainter(nullptr).
    static void attach(UiSystem& ui, Platform& platform, Draw2D& draw, RenderAssets& assets);
};

}  // namespace engine::ui
