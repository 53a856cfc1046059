#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

namespace engine::ui {

/// The placement of an interface element inside its parent's rectangle, in canvas units (Y up).
///
/// The anchors are fractions of the parent's rectangle (0,0 its lower-left corner, 1,1 its
/// upper-right); the pivot is a fraction of this element's own rectangle. When both anchors are
/// the same point the element is `size` large and its pivot sits `anchoredPosition` away from
/// that point; when they differ, the element stretches with its parent and `size` is what it
/// adds to the anchored area. `anchoredPosition` is the object's local position (x, y), so
/// moving the transform moves the element; its local scale scales it (and its children) about
/// the pivot, its local rotation about Z turns it.
class RectTransform : public Component {
public:
    NR_COMPONENT(RectTransform);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100.f, 100.f};

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(const Vec2& p);
    /// The lower-left corner relative to the lower-left anchor.
    Vec2 offsetMin() const;
    /// The upper-right corner relative to the upper-right anchor.
    Vec2 offsetMax() const;
    void setOffsetMin(const Vec2& v);
    void setOffsetMax(const Vec2& v);
    /// Stretches over the whole parent, with no margins.
    void stretch();

    static void Register(TypeRegistry& r);
};

}  // namespace engine::ui
