/*
 * Turns rectangles, sprites, fills and text into coloured triangles in pixel coordinates and sends
 * them to OpenGL in batches. Drawing calls pick a texture through setTexture, then append vertices
 * through pushQuad or pushPolygon; flush uploads and draws whatever has gathered. Since a batch
 * has one texture and one scissor rectangle, changing either flushes first, which keeps the
 * painting order. One shader serves images and distance-field glyphs, told apart by a value in
 * each vertex. Drawing belongs between begin and end, because flush discards vertices outside that
 * span.
 */
#include "engine/render/Draw2D.h"

#include <GLES3/gl3.h>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/GpuBuffer.h"
#include "engine/render/GpuProgram.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

// Maps pixels with y down to clip space with y up: on an 800 x 600 screen, (200, 0) becomes (-0.5,
// 1).
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aSdf;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vSdf;
void main() {
    vUv = aUv;
    vColor = aColor;
    vSdf = aSdf;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// vSdf.x above 0.5 marks a glyph: the red channel is then a distance, and vSdf.y the value at
// which ink begins. fwidth fits the soft edge to the screen scale, and the 1/255 floor keeps the
// smoothstep limits apart where the distance is flat, since equal limits are undefined.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec2 vSdf;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    if (vSdf.x > 0.5) {
        float d = texture(uTexture, vUv).r;
        float w = max(fwidth(d) * 0.75, 1.0 / 255.0);
        fragColor = vec4(vColor.rgb, vColor.a * smoothstep(vSdf.y - w, vSdf.y + w, d));
    } else {
        fragColor = texture(uTexture, vUv) * vColor;
    }
}
)";

// The distance value on a glyph's contour; greater values lie inside.
constexpr float kEdge = 128.0f / 255.0f;

}  // namespace

Draw2D::Draw2D(std::shared_ptr<Font> font)
    : font_(std::move(font)),
      program_(std::make_unique<GpuProgram>("draw2d", kVertex, kFragment)),
      buffer_(std::make_unique<GpuBuffer>()),
      white_(Texture::white()) {}

Draw2D::~Draw2D() = default;

void Draw2D::begin(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    drawCalls_ = 0;
    triangles_ = 0;
    clips_.clear();
    vertices_.clear();
    texture_ = nullptr;
    active_ = true;
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that coverage adds up: half-transparent paint over an opaque
    // pixel leaves alpha 0.5 + 1 * 0.5 = 1, where the colour factors would leave 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void Draw2D::end() {
    // Must precede clearing active_, or flush would throw the last batch away.
    flush();
    active_ = false;
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void Draw2D::pushClip(const Rect2D& r) {
    // The scissor applies when a batch is drawn, so vertices queued under the old clip go out
    // before it changes.
    flush();
    clips_.push_back(clips_.empty() ? r : clips_.back().intersect(r));
    applyClip();
}

void Draw2D::popClip() {
    if (clips_.empty()) return;
    flush();
    clips_.pop_back();
    applyClip();
}

void Draw2D::applyClip() {
    if (clips_.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect2D& c = clips_.back();
    glEnable(GL_SCISSOR_TEST);
    const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
    const int x1 = static_cast<int>(std::ceil(c.x + c.w)), y1 = static_cast<int>(std::ceil(c.y + c.h));
    // GL counts scissor rows from the bottom: with a height of 720, y 100 to 150 starts at 570.
    // Negative sizes, which GL rejects, become 0.
    glScissor(x0, height_ - y1, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void Draw2D::setTexture(const Texture* texture) {
    // No texture means the white one, so the shader's product leaves the plain colour and
    // untextured shapes batch together.
    if (!texture) texture = white_.get();
    if (texture != texture_) {
        flush();
        // Only the raw pointer is kept, so the texture has to outlive the batch that uses it.
        texture_ = texture;
    }
}

void Draw2D::pushQuad(const glm::vec2 (&p)[4], const glm::vec2 (&uv)[4], const glm::vec4& color,
                      glm::vec2 sdf) {
    for (int i : {0, 1, 2, 0, 2, 3}) vertices_.push_back({p[i], uv[i], color, sdf});
}

void Draw2D::pushPolygon(const std::vector<glm::vec2>& p, const std::vector<glm::vec2>& uv,
                         const glm::vec4& color) {
    // A fan around p[0]: five points give three triangles, fewer than three give none. uv needs an
    // entry for each point.
    for (std::size_t i = 1; i + 1 < p.size(); ++i) {
        for (std::size_t k : {std::size_t(0), i, i + 1})
            vertices_.push_back({p[k], uv[k], color, glm::vec2(0.0f)});
    }
}

void Draw2D::flush() {
    if (vertices_.empty() || !active_) {
        vertices_.clear();
        return;
    }
    program_->use();
    program_->set("uScreen", glm::vec2(width_, height_));
    program_->set("uTexture", 0);
    (texture_ ? texture_ : white_.get())->bind(0);
    glBindVertexArray(0);
    // The attribute pointers below are byte offsets into the buffer bound to GL_ARRAY_BUFFER, so
    // the upload comes first.
    buffer_->fill(GL_ARRAY_BUFFER, vertices_.data(), vertices_.size() * sizeof(Vertex));
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, sdf)));
    // Divisors stay with the vertex array object; a non-zero one left by instanced drawing would
    // stop the attribute advancing per vertex.
    for (int a = 0; a < 4; ++a) glVertexAttribDivisor(a, 0);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    ++drawCalls_;
    triangles_ += static_cast<int>(vertices_.size() / 3);
    vertices_.clear();
}

void Draw2D::fillRect(const Rect2D& r, const glm::vec4& color) {
    drawSprite(r, Sprite{}, color);
}

void Draw2D::drawSprite(const Rect2D& r, const Sprite& sprite, const glm::vec4& color) {
    if (r.w <= 0 || r.h <= 0 || color.a <= 0.0f) return;
    setTexture(sprite.texture.get());
    const glm::vec4& b = sprite.border;
    // Slicing needs a texture, a border and a positive source size, by which du is divided below.
    if (!sprite.texture || (b.x <= 0 && b.y <= 0 && b.z <= 0 && b.w <= 0) || sprite.size.x <= 0 ||
        sprite.size.y <= 0) {
        const glm::vec2 p[4] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
        const glm::vec2 uv[4] = {
            sprite.uvMin, {sprite.uvMax.x, sprite.uvMin.y}, sprite.uvMax, {sprite.uvMin.x, sprite.uvMax.y}};
        pushQuad(p, uv, color);
        return;
    }
    // Nine slices: corners keep their pixel size (shrunk evenly when the rectangle is smaller),
    // edges stretch along one axis, the centre along both.
    const float kx = std::min(1.0f, r.w / std::max(1e-3f, b.x + b.z));
    // As for kx: borders of 20 and 20 in a height of 30 give 0.75, so both shrink to 15 and the
    // middle row vanishes. The small floor avoids dividing by zero.
    const float ky = std::min(1.0f, r.h / std::max(1e-3f, b.y + b.w));
    const float xs[4] = {r.x, r.x + b.x * kx, r.x + r.w - b.z * kx, r.x + r.w};
    const float ys[4] = {r.y, r.y + b.y * ky, r.y + r.h - b.w * ky, r.y + r.h};
    // UV distance per source pixel. The UV cuts use the unshrunk border, so a shrunk corner still
    // shows its whole artwork.
    const glm::vec2 du = (sprite.uvMax - sprite.uvMin) / sprite.size;
    const float us[4] = {sprite.uvMin.x, sprite.uvMin.x + b.x * du.x, sprite.uvMax.x - b.z * du.x,
                         sprite.uvMax.x};
    const float vs[4] = {sprite.uvMin.y, sprite.uvMin.y + b.y * du.y, sprite.uvMax.y - b.w * du.y,
                         sprite.uvMax.y};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const glm::vec2 p[4] = {
                {xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
            const glm::vec2 uv[4] = {
                {us[i], vs[j]}, {us[i + 1], vs[j]}, {us[i + 1], vs[j + 1]}, {us[i], vs[j + 1]}};
            pushQuad(p, uv, color);
        }
    }
}

void Draw2D::drawSpriteFilled(const Rect2D& r, const Sprite& sprite, const glm::vec4& color,
                              FillMethod method, FillOrigin origin, float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount <= 0.0f || r.w <= 0 || r.h <= 0) return;
    if (amount >= 1.0f) {
        // The border is cleared so that a full bar is stretched like a partial one, without a jump
        // to nine slices at 1.
        drawSprite(
            r, Sprite{sprite.name, sprite.texture, sprite.uvMin, sprite.uvMax, sprite.size, glm::vec4(0.0f)},
            color);
        return;
    }
    setTexture(sprite.texture.get());
    // Takes UVs from the position in the full rectangle, so a partial fill cuts the picture
    // instead of squeezing it.
    auto uvAt = [&](glm::vec2 p) {
        const glm::vec2 t((p.x - r.x) / r.w, (p.y - r.y) / r.h);
        return sprite.uvMin + (sprite.uvMax - sprite.uvMin) * t;
    };
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        Rect2D part = r;
        if (method == FillMethod::Horizontal) {
            part.w = r.w * amount;
            if (origin == FillOrigin::End) part.x = r.x + r.w - part.w;
        } else {
            part.h = r.h * amount;
            if (origin == FillOrigin::Start) part.y = r.y + r.h - part.h;  // grows up from the bottom
        }
        const glm::vec2 p[4] = {{part.x, part.y},
                                {part.x + part.w, part.y},
                                {part.x + part.w, part.y + part.h},
                                {part.x, part.y + part.h}};
        const glm::vec2 uv[4] = {uvAt(p[0]), uvAt(p[1]), uvAt(p[2]), uvAt(p[3])};
        pushQuad(p, uv, color);
        return;
    }
    // Radial: a fan from the centre sweeping from the top, through the corners it passes.
    const glm::vec2 c = r.center();
    const glm::vec2 half(r.w * 0.5f, r.h * 0.5f);
    const float sign = origin == FillOrigin::Start ? 1.0f : -1.0f;
    // Finds where a ray from the centre leaves the rectangle; angle 0 points up and sign mirrors
    // the sweep. The nearer edge wins, and an axis the ray barely moves along gets a huge distance
    // instead of a division by almost zero.
    auto boundary = [&](float angle) {
        const glm::vec2 d(std::sin(angle) * sign, -std::cos(angle));
        const float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f,
                                 std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f);
        return c + d * t;
    };
    const float corner = std::atan2(half.x, half.y);
    const float end = amount * glm::two_pi<float>();
    std::vector<float> angles = {0.0f};
    for (float a :
         {corner, glm::pi<float>() - corner, glm::pi<float>() + corner, glm::two_pi<float>() - corner}) {
        // The corners come in ascending order and are kept only if passed; without them the fan
        // would cut across. Half a square gives 0, 45, 135 and 180 degrees, hence three triangles.
        if (a < end) angles.push_back(a);
    }
    angles.push_back(end);
    std::vector<glm::vec2> p = {c}, uv = {uvAt(c)};
    for (float a : angles) {
        p.push_back(boundary(a));
        uv.push_back(uvAt(p.back()));
    }
    pushPolygon(p, uv, color);
}

void Draw2D::drawQuad(const glm::vec2 (&corners)[4], const Sprite& sprite, const glm::vec4& color) {
    setTexture(sprite.texture.get());
    const glm::vec2 uv[4] = {
        sprite.uvMin, {sprite.uvMax.x, sprite.uvMin.y}, sprite.uvMax, {sprite.uvMin.x, sprite.uvMax.y}};
    pushQuad(corners, uv, color);
}

void Draw2D::drawText(const Rect2D& box, std::string_view utf8, const TextStyle& style) {
    if (utf8.empty() || style.size <= 0.0f) return;
    Font& f = *font_;
    const float size = style.size;
    const float k = size / Font::kBakeSize;
    const std::vector<Font::Line> lines = f.layout(utf8, size, style.wrap ? box.w : 0.0f);
    const float lineHeight = size * style.lineSpacing;
    const float blockHeight = f.ascent(size) - f.descent(size) + float(lines.size() - 1) * lineHeight;
    float top = box.y;
    if (style.valign == TextVAlign::Middle) top = box.y + (box.h - blockHeight) * 0.5f;
    if (style.valign == TextVAlign::Bottom) top = box.y + box.h - blockHeight;

    // Make every glyph first: baking may grow the atlas, which must happen before drawing.
    for (const Font::Line& line : lines) {
        for (char32_t ch : line.text) f.glyph(ch);
    }
    setTexture(f.atlas().get());

    // Thresholds in the distance image: the edge, and the edge pushed out by the outline.
    const float spreadPerPixel = kEdge / Font::kSpread;  // image units per bake-size pixel
    // Screen pixels become bake-size pixels: within the limit, an outline of 2 at half scale is 4.
    // Stopping at 0.9 of the spread keeps the threshold above 0, where the whole glyph quad would
    // fill.
    const float outline = std::clamp(style.outline / k, 0.0f, Font::kSpread * 0.9f);
    const float outlineEdge = kEdge - outline * spreadPerPixel;
    struct Pass {
        glm::vec2 offset;
        glm::vec4 color;
        float edge;
    };
    std::vector<Pass> passes;
    // With an outline the shadow uses the wider edge, so it matches the outlined shape.
    if ((style.shadowOffset.x != 0.0f || style.shadowOffset.y != 0.0f) && style.shadowColor.a > 0.0f)
        passes.push_back({style.shadowOffset, style.shadowColor, outline > 0.0f ? outlineEdge : kEdge});
    if (outline > 0.0f && style.outlineColor.a > 0.0f)
        passes.push_back({glm::vec2(0.0f), style.outlineColor, outlineEdge});
    passes.push_back({glm::vec2(0.0f), style.color, kEdge});

    // Passes run back to front over the whole text, so a letter's outline cannot cover its
    // neighbour's face.
    for (const Pass& pass : passes) {
        float baseline = top + f.ascent(size);
        for (const Font::Line& line : lines) {
            float x = box.x;
            if (style.align == TextAlign::Center) x = box.x + (box.w - line.width) * 0.5f;
            if (style.align == TextAlign::Right) x = box.x + box.w - line.width;
            for (std::size_t i = 0; i < line.text.size(); ++i) {
                const Font::Glyph& g = f.glyph(line.text[i]);
                // Glyphs without a picture draw nothing but still advance x.
                if (g.size.x > 0.0f) {
                    const glm::vec2 p0 = glm::vec2(x, baseline) + g.offset * k + pass.offset;
                    const glm::vec2 p1 = p0 + g.size * k;
                    const glm::vec2 p[4] = {p0, {p1.x, p0.y}, p1, {p0.x, p1.y}};
                    const glm::vec2 uv[4] = {
                        g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
                    pushQuad(p, uv, pass.color, glm::vec2(1.0f, pass.edge));
                }
                x += g.advance * k;
                if (i + 1 < line.text.size()) x += f.kerning(line.text[i], line.text[i + 1]) * k;
            }
            baseline += lineHeight;
        }
    }
}

}  // namespace engine
