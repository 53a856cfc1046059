#pragma once
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace engine {

class GameObject;
class Image;
struct SpriteFrame;

/// A point of an interface triangle: screen pixels from the top-left corner, and the texture
/// coordinate (v from the image's top row).
struct UiVertex {
    Vec2 position;
    Vec2 uv;
};

/// One thing the interface draws: triangles of an atlas image (or of plain colour), or a text.
struct UiDrawItem {
    enum class Kind { Sprite, Text };
    Kind kind = Kind::Sprite;
    const GameObject* object = nullptr;
    Vec4 color{1.f};

    /// Sprite: the atlas image's resource path ("" for plain colour) and its triangles, three
    /// vertices each.
    std::string texture;
    std::vector<UiVertex> vertices;

    /// Text: in screen pixels (rectangle x, y, width, height from the top-left corner).
    std::string text;
    Vec4 rect{0.f};
    float fontSize = 0.f;
    TextAlign alignment = TextAlign::MiddleCenter;
    Vec4 outlineColor{0.f};
    float outlineWidth = 0.f;
    Vec2 shadowOffset{0.f};  ///< x right, y down
    Vec4 shadowColor{0.f};
    bool wrap = false;
};

using UiDrawList = std::vector<UiDrawItem>;

/// The triangles of an image whose rectangle is [rectMin, rectMax] in its own units, mapped to
/// the screen by `toScreen`; `frame` null for a plain rectangle.
std::vector<UiVertex> imageTriangles(const Image& image, const SpriteFrame* frame, const Vec2& rectMin,
                                     const Vec2& rectMax, const glm::mat3& toScreen);

}  // namespace engine
