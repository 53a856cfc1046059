/*
 * Walks the nodes of layout() and writes images and texts as flat items in screen pixels, in the
 * order they are to be painted. A visible node yields at most one image and one text, with the
 * group opacity multiplied into the main colour. Images look up their frames through sprite(),
 * whose first call may load atlases. The focus outline is added after the walk and so lies above
 * the rest.
 */
#include "engine/ui/UiSystem.h"

// The draw list: the images and texts of the visible elements, and the focus outline on top.

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::ui {

UiDrawList UiSystem::drawList() {
    UiDrawList list;
    drawList(list);
    return list;
}

void UiSystem::drawList(UiDrawList& list) {
    list.clear();
    std::optional<Node> focused;
    for (const Node& n : layout()) {
        if (n.visible && n.object == focusFrame_.get()) focused = n;
        if (!n.visible || n.alpha <= 0.f) continue;
        const Image* img = n.object->getComponent<Image>();
        const Text* txt = n.object->getComponent<Text>();
        if (!(img && img->isActiveAndEnabled()) && !(txt && txt->isActiveAndEnabled())) continue;

        UiDrawItem base;
        base.object = n.object;
        // In own units Y points up, so for an unturned element the corners come out on screen as
        // top-left, top-right, bottom-right, bottom-left. drawFocusFrame() fills its corners in
        // the same order.
        Vec2 local[4] = {{n.rectMin.x, n.rectMax.y}, n.rectMax, {n.rectMax.x, n.rectMin.y}, n.rectMin};
        for (int i = 0; i < 4; ++i) base.corners[i] = Vec2(n.toScreen * glm::vec3(local[i], 1.f));
        Vec4 r = n.screenRect();
        base.rect = Rect2D{r.x, r.y, r.z, r.w};
        // Turned means that the top edge is not level or the left edge not upright, by more than a
        // hundredth of a pixel, which absorbs rounding.
        base.turned = std::abs(base.corners[0].y - base.corners[1].y) > 0.01f ||
                      std::abs(base.corners[0].x - base.corners[3].x) > 0.01f;
        base.scale = std::sqrt(std::abs(glm::determinant(glm::mat2(n.toScreen))));

        if (img && img->isActiveAndEnabled() && img->color.a > 0.f) {
            UiDrawItem item = base;
            item.sprite = img->sprite.name;
            item.color = img->color;
            item.color.a *= n.alpha;
            item.type = img->type;
            item.fillMethod = img->fillMethod;
            item.fillOrigin = img->fillOrigin;
            item.fillAmount = img->type == ImageType::Filled ? std::clamp(img->fillAmount, 0.f, 1.f) : 1.f;
            const SpriteFrame* f = item.sprite.empty() ? nullptr : sprite(item.sprite);
            if (f && img->preserveAspect && img->type != ImageType::Sliced && !item.turned &&
                f->rect.w > 0.f) {
                // Fits the sprite's shape into the rectangle and centres it: a square sprite in
                // 200 by 100 becomes 100 by 100, moved in by 50 on the left. Turned items are left
                // out because their rect is only a bounding box. The corners keep the full
                // rectangle.
                float aspect = f->rect.z / f->rect.w;
                Vec2 fit = item.rect.w / std::max(item.rect.h, 1e-6f) > aspect
                               ? Vec2(item.rect.h * aspect, item.rect.h)
                               : Vec2(item.rect.w, item.rect.w / aspect);
                Vec2 c = item.rect.center();
                item.rect = Rect2D{c.x - fit.x * 0.5f, c.y - fit.y * 0.5f, fit.x, fit.y};
            }
            if (item.rect.w > 0.f && item.rect.h > 0.f && item.fillAmount > 0.f)
                list.push_back(std::move(item));
        }
        // Added after the image, so an element's text lies over its own picture.
        if (txt && txt->isActiveAndEnabled() && !txt->text.empty() && txt->color.a > 0.f) {
            UiDrawItem item = base;
            item.kind = UiDrawItem::Kind::Text;
            item.text = txt->text;
            item.color = txt->color;
            item.color.a *= n.alpha;
            float k = base.scale;
            item.style.size = txt->fontSize * k;
            item.style.color = item.color;
            item.style.align = txt->alignment;
            item.style.valign = txt->verticalAlignment;
            item.style.outline = txt->outlineWidth * k;
            item.style.outlineColor = txt->outlineColor;
            // The component's offset has Y up and the screen has Y down, hence the sign: (2, -3)
            // at scale 2 becomes (4, 6), right and below.
            item.style.shadowOffset = Vec2(txt->shadowOffset.x, -txt->shadowOffset.y) * k;
            item.style.shadowColor = txt->shadowColor;
            item.style.wrap = txt->wrap;
            if (item.style.size > 0.f) list.push_back(std::move(item));
        }
    }
    if (focused) drawFocusFrame(list, *focused);
}

void UiSystem::drawFocusFrame(UiDrawList& list, const Node& n) const {
    const Vec4 r = n.screenRect();
    if (r.z <= 0.f || r.w <= 0.f) return;
    const float k = n.canvas->scaleFor(screen_);
    // Uses the canvas's scale, not the element's, so a shrunken element gets an outline of the
    // usual thickness. At scale 1 the bars are 6 pixels wide with a gap of 4; at 0.25 the width
    // would be 1.5 and is raised to 2.
    const float width = std::max(2.f, 6.f * k), gap = 4.f * k;
    const Rect2D outer{r.x - gap - width, r.y - gap - width, r.z + 2.f * (gap + width),
                       r.w + 2.f * (gap + width)};
    // Four plain bars around the element, in the warm white of the interface's highlights.
    const Rect2D bars[4] = {{outer.x, outer.y, outer.w, width},
                            {outer.x, outer.y + outer.h - width, outer.w, width},
                            {outer.x, outer.y + width, width, outer.h - 2.f * width},
                            {outer.x + outer.w - width, outer.y + width, width, outer.h - 2.f * width}};
    for (const Rect2D& b : bars) {
        UiDrawItem item;
        item.object = n.object;
        item.rect = b;
        item.corners[0] = {b.x, b.y};
        item.corners[1] = {b.x + b.w, b.y};
        item.corners[2] = {b.x + b.w, b.y + b.h};
        item.corners[3] = {b.x, b.y + b.h};
        item.color = Vec4(1.f, 0.93f, 0.7f, 0.95f);
        list.push_back(item);
    }
}

}  // namespace engine::ui
