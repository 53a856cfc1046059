/*
 * Draws interface draw lists with the 2D renderer and connects an interface system to a window.
 * attach installs a callback that receives each finished list, converts it from window pixels to
 * framebuffer pixels where the two differ, and hands it to paint. paint goes through the items in
 * list order, so later items are drawn after earlier ones.
 */
#include "engine/ui/UiPainter.h"

#include "engine/input/InputSubsystem.h"
#include "engine/platform/Platform.h"
#include "engine/render/Draw2D.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSubsystem.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/WindowSession.h"

namespace engine::ui {

namespace {

/// The sprite as the element needs it: borders only for sliced images, in screen pixels.
Sprite spriteFor(const UiDrawItem& item, const SpriteLibrary& sprites) {
    const Sprite* found = item.sprite.empty() ? nullptr : sprites.find(item.sprite);
    if (!found) return Sprite{};
    // Works on a copy, because the library's sprite is shared by other items and must keep its own
    // border and size.
    Sprite s = *found;
    if (item.type == ImageType::Sliced) {
        // Corners keep their size in canvas units: scale borders and size alike, so the
        // texture coordinates of the slices stay where they are.
        s.border *= item.scale;
        s.size *= item.scale;
    } else {
        s.border = glm::vec4(0.f);
    }
    return s;
}

}  // namespace

void UiPainter::paint(const UiDrawList& list, Draw2D& draw, const SpriteLibrary& sprites) {
    for (const UiDrawItem& item : list) {
        if (item.kind == UiDrawItem::Kind::Text) {
            draw.drawText(item.rect, item.text, item.style);
            continue;
        }
        Sprite s = spriteFor(item, sprites);
        if (item.turned) {
            const glm::vec2 corners[4] = {item.corners[0], item.corners[1], item.corners[2], item.corners[3]};
            draw.drawQuad(corners, s, item.color);
        } else if (item.type == ImageType::Filled) {
            draw.drawSpriteFilled(item.rect, s, item.color, item.fillMethod, item.fillOrigin,
                                  item.fillAmount);
        } else {
            draw.drawSprite(item.rect, s, item.color);
        }
    }
}

void UiPainter::attach(UiSystem& ui, WindowSession& session) {
    ui.setInput(&session.input().state());
    ui.setScreenSize(Vec2(session.platform().windowSize()));
    // The callback holds both objects by reference, so it must be removed before either is
    // destroyed.
    ui.setPainter([&ui, &session](const UiDrawList& list) {
        Vec2 window(session.platform().windowSize());
        Vec2 pixels(session.render().framebufferSize());
        // The size is refreshed on every paint to follow window resizes; the list in hand is
        // already laid out and can't change with it.
        ui.setScreenSize(window);
        // An empty window has nothing to show, and its size is the divisor below.
        if (window.x <= 0.f || window.y <= 0.f) return;
        Draw2D& draw = session.render().draw2D();
        const SpriteLibrary& sprites = session.render().assets().sprites();
        Vec2 k = pixels / window;
        if (k == Vec2(1.f)) {
            paint(list, draw, sprites);
            return;
        }
        // The incoming list is const, so scaling needs a copy; the equal-size case above avoids
        // that cost.
        UiDrawList dense = list;
        for (UiDrawItem& item : dense) {
            // An 800 by 600 window with a 1600 by 1200 framebuffer gives k = (2, 2), so a
            // rectangle at (10, 20) sized 100 by 40 becomes (20, 40) sized 200 by 80.
            item.rect = Rect2D{item.rect.x * k.x, item.rect.y * k.y, item.rect.w * k.x, item.rect.h * k.y};
            for (Vec2& c : item.corners) c *= k;
            // Must grow with the rectangle, as spriteFor sizes slice borders by it: scale 1.5
            // becomes 3, and an 8 pixel border is drawn at 24. Single-valued measures follow the
            // vertical ratio.
            item.scale *= k.y;
            item.style.size *= k.y;
            item.style.outline *= k.y;
            item.style.shadowOffset *= k;
        }
        paint(dense, draw, sprites);
    });
}

}  // namespace engine::ui
