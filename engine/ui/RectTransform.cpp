/*
 * Derives an element's corner offsets from its pivot position and size, and converts them back.
 * Only size, pivot and anchors are stored here; the position lives in the object's transform.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

Vec2 RectTransform::anchoredPosition() const {
    return Vec2(transform().localPosition());
}

void RectTransform::setAnchoredPosition(const Vec2& p) {
    Vec3 local = transform().localPosition();
    // Local z is carried over, because the transform holds three coordinates and only x and y
    // belong to the layout.
    transform().setLocalPosition(Vec3(p, local.z));
}

Vec2 RectTransform::offsetMin() const {
    // Position (10, 0), size (100, 40) and a centred pivot give (-40, -20) here and (60, 20) from
    // offsetMax.
    return anchoredPosition() - size * pivot;
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + size * (Vec2(1.f) - pivot);
}

void RectTransform::setOffsetMin(const Vec2& v) {
    // The opposite corner must be read before size changes, since it is computed from size.
    Vec2 max = offsetMax();
    size = max - v;
    setAnchoredPosition(v + size * pivot);
}

void RectTransform::setOffsetMax(const Vec2& v) {
    Vec2 min = offsetMin();
    size = v - min;
    setAnchoredPosition(min + size * pivot);
}

void RectTransform::stretch() {
    anchorMin = Vec2(0.f);
    anchorMax = Vec2(1.f);
    size = Vec2(0.f);
    setAnchoredPosition(Vec2(0.f));
}

void RectTransform::Register(TypeRegistry& r) {
    r.add<RectTransform>()
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("size", &RectTransform::size);
}

}  // namespace engine::ui
