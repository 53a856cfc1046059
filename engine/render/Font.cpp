/*
 * Loads a TrueType file through stb_truetype, bakes a distance-field image for a character the
 * first time it is asked for, and packs it into one atlas. Layout decodes UTF-8, splits at
 * newlines and then at spaces, and measures with the same cached glyphs, so measuring text can
 * also add images to the atlas. Metrics are kept in pixels at kBakeSize and scaled by size /
 * kBakeSize on the way out.
 */
#include "engine/render/Font.h"

#include <stb/stb_truetype.h>

#include <cmath>

#include "engine/core/AssetReader.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {
constexpr int kAtlasSize = 1024;
constexpr int kPadding = static_cast<int>(Font::kSpread);
constexpr unsigned char kOnEdge = 128;
}  // namespace

struct Font::Impl {
    // Keeps pointers into the font bytes in data_, so those must stay in place for as long as this
    // is used.
    stbtt_fontinfo info{};
    float scale = 1.0f;
};

// A bad lead byte or a broken sequence gives one U+FFFD and moves on by one byte, so decoding
// picks up again at the next good character. Example: C3 A9 has one extra byte; C3 & 0x1F is 3,
// and (3 << 6) | 0x29 is 0xE9.
std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // The last continuation byte sits at i + extra, so a sequence cut off by the end of the
        // text is caught before it is read.
        if (extra < 0 || (extra > 0 && i + extra >= s.size())) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

Result<std::shared_ptr<Font>> Font::load(const std::string& path) {
    using Loaded = Result<std::shared_ptr<Font>>;
    auto bytes = AssetReader::readPath(path);
    if (!bytes) return Loaded::failure(path + ": font file not found");
    std::shared_ptr<Font> f(new Font());
    // The font takes its own copy because stb reads glyph outlines from it long after loading.
    f->data_.assign(bytes.value().begin(), bytes.value().end());
    f->impl_ = std::make_unique<Impl>();
    const int offset = stbtt_GetFontOffsetForIndex(f->data_.data(), 0);
    if (f->data_.size() < 12 || offset < 0 || !stbtt_InitFont(&f->impl_->info, f->data_.data(), offset))
        return Loaded::failure(path + ": not a TrueType font");
    f->impl_->scale = stbtt_ScaleForMappingEmToPixels(&f->impl_->info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f->impl_->info, &ascent, &descent, &gap);
    f->ascent_ = float(ascent) * f->impl_->scale;
    f->descent_ = float(descent) * f->impl_->scale;
    f->atlas_ = std::make_shared<Texture>(kAtlasSize, kAtlasSize, 1, std::vector<std::uint8_t>());
    return f;
}

// Defined here, where Impl is complete; the header only declares it, and unique_ptr needs the full
// type to delete it.
Font::~Font() = default;

// Results are cached under the character asked for, fallbacks and blanks included, so the font is
// searched once per character. The returned reference outlives later insertions, since
// unordered_map does not move its elements when it grows.
const Font::Glyph& Font::glyph(char32_t c) {
    auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    stbtt_fontinfo& info = impl_->info;
    int index = stbtt_FindGlyphIndex(&info, static_cast<int>(c));
    if (index == 0 && c != U'?') {
        // Missing glyphs show as the font's replacement character, or a question mark.
        index = stbtt_FindGlyphIndex(&info, 0xFFFD);
        if (index == 0) index = stbtt_FindGlyphIndex(&info, '?');
    }
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
    g.advance = float(advance) * impl_->scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The field drops 128 / 8 = 16 per pixel: 128 on the outline, 0 eight pixels outside it, which
    // is just where the padding ends.
    unsigned char* sdf = stbtt_GetGlyphSDF(&info, impl_->scale, index, kPadding, kOnEdge,
                                           float(kOnEdge) / Font::kSpread, &w, &h, &xoff, &yoff);
    // Null for glyphs without an outline, such as a space; they keep their advance and a zero
    // size.
    if (sdf) {
        // Glyphs fill shelves from left to right with one texel between them, so filtering does
        // not mix neighbours. At shelfX_ 1000 a glyph 30 wide would need 1031 texels, so it opens
        // a new shelf below the tallest glyph of this one.
        if (shelfX_ + w + 1 > kAtlasSize) {
            shelfX_ = 0;
            shelfY_ += shelfHeight_ + 1;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h <= kAtlasSize) {
            atlas_->update(shelfX_, shelfY_, w, h, sdf);
            g.uvMin = glm::vec2(shelfX_, shelfY_) / float(kAtlasSize);
            g.uvMax = glm::vec2(shelfX_ + w, shelfY_ + h) / float(kAtlasSize);
            g.offset = glm::vec2(xoff, yoff);
            g.size = glm::vec2(w, h);
            shelfX_ += w + 1;
            shelfHeight_ = std::max(shelfHeight_, h);
        }
        stbtt_FreeSDF(sdf, nullptr);
    }
    return glyphs_.emplace(c, g).first->second;
}

float Font::kerning(char32_t a, char32_t b) const {
    return float(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b))) *
           impl_->scale;
}

float Font::lineWidth(std::u32string_view text, float size) {
    float w = 0.0f;
    for (std::size_t i = 0; i < text.size(); ++i) {
        w += glyph(text[i]).advance;
        // Kerning belongs to a pair, so nothing is added after the last character.
        if (i + 1 < text.size()) w += kerning(text[i], text[i + 1]);
    }
    return w * size / kBakeSize;
}

std::vector<Font::Line> Font::layout(std::string_view utf8, float size, float wrapWidth) {
    std::vector<Line> lines;
    const std::u32string all = decodeUtf8(utf8);
    std::size_t start = 0;
    // The <= lets an empty text give one empty line, and "a\n" give "a" and an empty line. The
    // result therefore holds at least one line, which measure needs for its size() - 1.
    while (start <= all.size()) {
        std::size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string para = all.substr(start, end - start);
        if (wrapWidth <= 0.0f || lineWidth(para, size) <= wrapWidth) {
            lines.push_back({para, lineWidth(para, size)});
        } else {
            // Greedy: add words while they fit; a single word wider than the box stands alone.
            std::u32string current;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t j = para.find(U' ', i);
                if (j == std::u32string::npos) j = para.size();
                std::u32string word = para.substr(i, j - i);
                std::u32string candidate = current.empty() ? word : current + U' ' + word;
                // With a wrap width of 100, a line of 70 that the next word would take to 110 is
                // pushed as it is, and the word starts the next line. The test on current keeps an
                // overlong first word from pushing an empty line.
                if (!current.empty() && lineWidth(candidate, size) > wrapWidth) {
                    lines.push_back({current, lineWidth(current, size)});
                    current = word;
                } else {
                    current = candidate;
                }
                i = j + 1;
            }
            lines.push_back({current, lineWidth(current, size)});
        }
        start = end + 1;
    }
    return lines;
}

glm::vec2 Font::measure(std::string_view utf8, float size, float wrapWidth, float lineSpacing) {
    std::vector<Line> lines = layout(utf8, size, wrapWidth);
    float w = 0.0f;
    for (const Line& l : lines) w = std::max(w, l.width);
    // The descent is negative, so subtracting it adds the part below the baseline. Three lines at
    // size 20 and spacing 1.15 add 2 * 20 * 1.15 = 46 to the height of one.
    const float h = ascent(size) - descent(size) + float(lines.size() - 1) * size * lineSpacing;
    return {w, h};
}

}  // namespace engine
