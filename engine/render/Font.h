#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

class Texture;

/// A TrueType font rendered as signed-distance glyphs: one glyph image serves every size and
/// gives outlines for free. Glyphs are made on first use into a single-channel atlas texture.
/// Measuring and layout need no GL.
class Font {
public:
    struct Glyph {
        glm::vec2 uvMin{0.0f}, uvMax{0.0f};
        glm::vec2 offset{0.0f};  ///< from the pen on the baseline to the image's top-left, at bakeSize
        glm::vec2 size{0.0f};    ///< image size at bakeSize (0 for blanks)
        float advance = 0.0f;    ///< at bakeSize
    };
    struct Line {
        std::u32string text;
        float width = 0.0f;  ///< at the asked size
    };

    static constexpr float kBakeSize = 48.0f;  ///< pixel size glyph images are made at
    static constexpr float kSpread = 8.0f;     ///< distance range around the edge, at kBakeSize

    /// Reads a .ttf file, or says why not: it is missing or not a font.
    static Result<std::shared_ptr<Font>> load(const std::string& path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const Glyph& glyph(char32_t c);
    float kerning(char32_t a, char32_t b) const;  ///< at kBakeSize
    float ascent(float size) const { return ascent_ * size / kBakeSize; }
    float descent(float size) const { return descent_ * size / kBakeSize; }  ///< negative

    /// Splits into lines at '\n' and, when wrapWidth > 0, at spaces so that lines fit.
    std::vector<Line> layout(std::string_view utf8, float size, float wrapWidth);
    /// Width of the widest line and height of the block for that layout.
    glm::vec2 measure(std::string_view utf8, float size, float wrapWidth = 0.0f, float lineSpacing = 1.15f);
    float lineWidth(std::u32string_view text, float size);

    const std::shared_ptr<Texture>& atlas() const { return atlas_; }

private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<unsigned char> data_;
    std::shared_ptr<Texture> atlas_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

/// Decodes UTF-8; malformed bytes become U+FFFD.
std::u32string decodeUtf8(std::string_view s);

}  // namespace engine
