#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine::ui {

/// The root of an interface tree, covering the whole screen. Its units are pixels of the
/// reference resolution: the canvas is scaled by the screen's shorter side over the
/// reference's shorter side, so a 2400x1080 phone sees a canvas 2400 units wide and 1080 high.
/// Canvases with a higher sort order are drawn over (and hit before) lower ones; a canvas
/// below another one's object is a screen of its own all the same (a popup with its own order).
/// The game is landscape: on a portrait screen the canvas keeps the reference's shape in a band
/// across the middle of the screen (see landscapeViewport).
class Canvas : public Component {
public:
    NR_COMPONENT(Canvas);

    Vec2 referenceResolution{1920.f, 1080.f};
    int sortOrder = 0;

    /// The pixels the canvas covers on a screen of that size: x, y from the top-left, width, height.
    Vec4 viewportFor(const Vec2& screen) const;
    /// Screen pixels per canvas unit on a screen of that size.
    float scaleFor(const Vec2& screen) const;
    /// The canvas size in its units on a screen of that size.
    Vec2 sizeFor(const Vec2& screen) const;

    void onEnable() override;
    void onDisable() override;

    static void Register(TypeRegistry& r);
};

}  // namespace engine::ui
