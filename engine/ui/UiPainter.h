#pragma once
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace engine {
class Draw2D;
class SpriteLibrary;
class WindowSession;
}  // namespace engine

namespace engine::ui {

/// Draws an interface draw list with the 2D renderer.
class UiPainter {
public:
    /// Draws inside a pass of `draw` that the caller has begun; a sprite missing from `sprites`
    /// draws as a plain rectangle of its colour.
    static void paint(const UiDrawList& list, Draw2D& draw, const SpriteLibrary& sprites);
    /// Puts the interface into a window: the pointer from the session's input, the layout in
    /// window pixels (where the pointer is), the drawing into the 2D pass that the session's
    /// renderer opens after the 3D view, in framebuffer pixels (more of them on a dense screen).
    /// The interface subsystem must have been added to the world after the session opened, so
    /// that it renders after the 3D view. Detach with setPainter(nullptr) and setInput(nullptr)
    /// before the session closes.
    static void attach(UiSystem& ui, WindowSession& session);
};

}  // namespace engine::ui
