#pragma once

#include <glm/glm.hpp>

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

/// How a text is drawn; sizes in screen pixels (the UI scales them from its reference resolution).
struct TextStyle {
    float size = 36.0f;  ///< line height in pixels (the font's em size)
    glm::vec4 color{1.0f};
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    float outline = 0.0f;  ///< outline width in pixels, 0 = none
    glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec2 shadowOffset{0.0f};  ///< pixels (x right, y down); (0, 0) = no shadow
    glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.6f};
    bool wrap = false;          ///< break lines at spaces to fit the box width
    float lineSpacing = 1.15f;  ///< multiple of size between baselines
};

}  // namespace engine
