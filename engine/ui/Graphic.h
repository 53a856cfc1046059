#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

/// Something the interface draws in its rectangle: a colour (straight alpha), and whether the
/// pointer can hit it. Hits go to the topmost graphic that is a raycast target.
class Graphic : public Component {
public:
    Vec4 color{1.f, 1.f, 1.f, 1.f};
    bool raycastTarget = true;

    void setColor(const Vec4& c) { color = c; }
    float alpha() const { return color.a; }
    void setAlpha(float a) { color.a = a; }
};

}  // namespace engine::ui
