#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/Rect2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextStyle.h"

namespace engine {

class Font;
class GpuProgram;
class GpuBuffer;

/// How a filled image hides the part beyond its amount (progress bars, cool-downs).
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// Where a fill starts: Horizontal = left (0) or right (1); Vertical = bottom (0) or top (1);
/// Radial360 = top, clockwise (0) or counter-clockwise (1).
enum class FillOrigin { Start = 0, End = 1 };

/// Batched 2D drawing in framebuffer pixels (origin top-left, y down) over the 3D view: coloured
/// rectangles, sprites (plain, nine-sliced or filled), free quads and outlined/shadowed text.
/// Consecutive draws that share a texture and clip become one draw call. Needs a current GL
/// context; everything it uploads is re-created after a context loss.
class Draw2D {
public:
    explicit Draw2D(std::shared_ptr<Font> font);
    ~Draw2D();
    Draw2D(const Draw2D&) = delete;
    Draw2D& operator=(const Draw2D&) = delete;

    /// Starts a pass over a framebuffer of that many pixels; resets the clip stack.
    void begin(int width, int height);
    /// Draws what is still batched and restores the GL state the 3D renderer expects.
    void end();
    int width() const { return width_; }
    int height() const { return height_; }

    /// Draws only inside `r` (intersected with the current clip) until the matching popClip.
    void pushClip(const Rect2D& r);
    void popClip();

    void fillRect(const Rect2D& r, const glm::vec4& color);
    /// A sprite stretched over `r`, tinted by `color`; nine-sliced when the sprite has borders.
    /// A sprite without texture draws as a plain rectangle.
    void drawSprite(const Rect2D& r, const Sprite& sprite, const glm::vec4& color);
    /// A sprite cut to `amount` (0-1) of its area the way a progress bar or a clock fills.
    void drawSpriteFilled(const Rect2D& r, const Sprite& sprite, const glm::vec4& color, FillMethod method,
                          FillOrigin origin, float amount);
    /// Any quad: corners in order top-left, top-right, bottom-right, bottom-left (rotated UI).
    void drawQuad(const glm::vec2 (&corners)[4], const Sprite& sprite, const glm::vec4& color);
    /// Text laid out inside `box` by the style's alignment, size, wrapping, outline and shadow.
    void drawText(const Rect2D& box, std::string_view utf8, const TextStyle& style);

    /// The font used for text (also usable headless for measuring).
    Font& font() { return *font_; }
    /// Draw calls issued since begin().
    int drawCalls() const { return drawCalls_; }
    /// Triangles those draw calls drew.
    int triangles() const { return triangles_; }

private:
    struct Vertex {
        glm::vec2 pos;
        glm::vec2 uv;
        glm::vec4 color;
        glm::vec2 sdf;  // x: 0 = sprite, else distance threshold of an SDF glyph; y: edge softness
    };
    void setTexture(const Texture* texture);
    void pushQuad(const glm::vec2 (&p)[4], const glm::vec2 (&uv)[4], const glm::vec4& color,
                  glm::vec2 sdf = glm::vec2(0));
    void pushPolygon(const std::vector<glm::vec2>& p, const std::vector<glm::vec2>& uv,
                     const glm::vec4& color);
    void applyClip();
    void flush();

    std::shared_ptr<Font> font_;
    std::unique_ptr<GpuProgram> program_;
    std::unique_ptr<GpuBuffer> buffer_;
    std::shared_ptr<Texture> white_;
    const Texture* texture_ = nullptr;
    std::vector<Vertex> vertices_;
    std::vector<Rect2D> clips_;
    int width_ = 0;
    int height_ = 0;
    int drawCalls_ = 0;
    int triangles_ = 0;
    bool active_ = false;
};

}  // namespace engine
