#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Rect2D.h"
#include "engine/render/TextStyle.h"
#include "engine/ui/Image.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {

/// One thing the interface draws, in screen pixels from the top-left corner.
struct UiDrawItem {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    const GameObject* object = nullptr;
    /// The element's bounds, and its corners (top-left, top-right, bottom-right, bottom-left),
    /// which differ from the bounds only when the element is turned.
    Rect2D rect;
    Vec2 corners[4];
    bool turned = false;
    /// Screen pixels per canvas unit at this element (canvas scale times the element's scale).
    float scale = 1.f;

    // Image: the sprite's name ("" for plain colour) and how it fills the rectangle.
    std::string sprite;
    Vec4 color{1.f};
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Start;
    float fillAmount = 1.f;

    // Text, with its style in screen pixels.
    std::string text;
    TextStyle style;
};

using UiDrawList = std::vector<UiDrawItem>;

}  // namespace engine::ui
