// The interface font the build packs is cut down from the system's DejaVu Sans Bold: it must still
// hold every character the game's texts use, and draw the characters it keeps exactly as the
// original does.
#include <gtest/gtest.h>
#include <stb/stb_truetype.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Owns a font file's bytes together with the stb_truetype state that points into them. The bytes
// must stay unchanged for as long as info is used, and a copy's info would still point into the
// first object's buffer, which is why the two fonts below are handed out by reference.
struct LoadedFont {
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
    bool ok = false;

    explicit LoadedFont(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A file that cannot be opened reads as no bytes. stb_truetype is not told how long the
        // buffer is, so anything too short for a font header is refused before the library reads
        // it.
        const int offset = bytes.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(bytes.data(), 0);
        ok = offset >= 0 && stbtt_InitFont(&info, bytes.data(), offset) != 0;
    }
    // Glyph 0 stands for a missing character, so any other index means the font has it.
    bool has(char32_t c) const { return stbtt_FindGlyphIndex(&info, int(c)) != 0; }
};

const LoadedFont& packed() {
    // Loaded on first use and kept until the program ends, so the tests share one copy and the
    // pointers inside it stay valid.
    static const LoadedFont font(test::fontPath());
    return font;
}

const LoadedFont& original() {
    static const LoadedFont font(NR_ORIGINAL_UI_FONT);
    return font;
}

/// The code points of UTF-8 text; a malformed sequence reads as U+FFFD.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The top bits of the first byte tell how many bytes follow: 0xC3 shifted right by 5 is
        // 0x6, so one follows. A continuation byte in first place matches no case and gives -1.
        const int extra = c < 0x80           ? 0
                          : (c >> 5) == 0x6  ? 1
                          : (c >> 4) == 0xE  ? 2
                          : (c >> 3) == 0x1E ? 3
                                             : -1;
        // The mask keeps the first byte's payload, 5, 4 or 3 bits for one, two or three following
        // bytes. For C3 A9 it leaves 3, and the loop adds six bits: 3 * 64 + 0x29 = 0xE9.
        char32_t cp = extra <= 0 ? c : c & (0x3F >> extra);
        // A sequence that would run past the end of the text is bad from the start, so the loop
        // never reads beyond it.
        bool bad = extra < 0 || (extra > 0 && i + size_t(extra) >= text.size());
        for (int k = 1; !bad && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + size_t(k)]);
            bad = (cc & 0xC0) != 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(bad ? char32_t(0xFFFD) : cp);
        // After a bad sequence only one byte is skipped, so a good character right behind it
        // survives: C3 41 gives U+FFFD and then A.
        i += bad ? 1 : size_t(extra) + 1;
    }
    return out;
}

/// "U+00E9".
std::string name(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", unsigned(c));
    return text;
}

void collectStrings(const nlohmann::json& j, std::vector<std::string>& out) {
    if (j.is_string()) {
        out.push_back(j.get<std::string>());
    } else if (j.is_object() || j.is_array()) {
        // Iterating over an object yields its values, so keys are not collected; numbers, booleans
        // and nulls fall through both branches.
        for (const auto& item : j) collectStrings(item, out);
    }
}

/// The characters the kept ranges of the font hold, in the two blocks every Latin text uses.
std::vector<char32_t> latinCharacters() {
    std::vector<char32_t> out;
    // Leaves out 0x7F to 0x9F, which are control codes without a glyph. That makes 95 + 224 = 319
    // characters.
    for (char32_t c = 0x20; c <= 0x17F; ++c)
        if (c <= 0x7E || c >= 0xA0) out.push_back(c);
    return out;
}

}  // namespace

TEST(PackedFont, HoldsEveryCharacterOfTheGameTextsAndTheReplacementCharacter) {
    ASSERT_TRUE(packed().ok) << test::fontPath();
    // Every string of the game's data files and every line of its text files.
    std::set<char32_t> missing;
    size_t strings = 0;
    for (const auto& entry : fs::recursive_directory_iterator(test::resourceDir())) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".json" && ext != ".txt")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        std::vector<std::string> texts;
        if (ext == ".json") {
            const auto j = nlohmann::json::parse(text, nullptr, false);
            // A data file that does not parse ends the test at once with its path, since its texts
            // could not be checked.
            ASSERT_FALSE(j.is_discarded()) << entry.path();
            collectStrings(j, texts);
        } else {
            // A text file goes in whole and counts as one string; its line breaks and tabs lie
            // below 0x20 and are skipped by the check further down.
            texts.push_back(text);
        }
        for (const std::string& t : texts) {
            ++strings;
            for (char32_t c : codePoints(t))
                if (c >= 0x20 && !packed().has(c)) missing.insert(c);
        }
    }
    // Without this, a wrong resource folder holding no texts would leave the missing set empty and
    // the test would pass having checked nothing.
    EXPECT_GT(strings, 1000u) << "the game's data files were not found under " << test::resourceDir();
    std::string list;
    for (char32_t c : missing) list += " " + name(c);
    EXPECT_TRUE(missing.empty()) << "characters of the game's texts the packed font lacks:" << list;
    // The renderer shows a character the font lacks as the replacement character.
    EXPECT_TRUE(packed().has(0xFFFD));
    // Text outside the kept ranges (here Cyrillic) is what the cut leaves out.
    EXPECT_FALSE(packed().has(0x0416));
    // Shows that the letter is absent because of the cut and not because the source font never had
    // it.
    EXPECT_TRUE(original().has(0x0416));
}

TEST(PackedFont, DrawsTheCharactersItKeepsAsTheOriginalDoes) {
    ASSERT_TRUE(packed().ok) << test::fontPath();
    ASSERT_TRUE(original().ok) << NR_ORIGINAL_UI_FONT;
    // In each of these pairs, index 0 is the packed font and index 1 the original.
    int ascent[2], descent[2], gap[2];
    stbtt_GetFontVMetrics(&packed().info, &ascent[0], &descent[0], &gap[0]);
    stbtt_GetFontVMetrics(&original().info, &ascent[1], &descent[1], &gap[1]);
    EXPECT_EQ(ascent[0], ascent[1]);
    EXPECT_EQ(descent[0], descent[1]);
    EXPECT_EQ(gap[0], gap[1]);
    // Equal scales mean both fonts divide the em into the same number of units, so the raw font
    // units compared below stand for the same sizes on screen.
    EXPECT_EQ(stbtt_ScaleForMappingEmToPixels(&packed().info, 64.f),
              stbtt_ScaleForMappingEmToPixels(&original().info, 64.f));

    std::vector<char32_t> kept = latinCharacters();
    for (char32_t c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2122, 0x2190,
                       0x2192, 0x2212, 0x25B6, 0x25CF, 0x2605, 0x266A, 0xFFFD})
        kept.push_back(c);
    for (char32_t c : kept) {
        SCOPED_TRACE(name(c));
        ASSERT_TRUE(original().has(c));
        ASSERT_TRUE(packed().has(c));
        // Cutting a font down may renumber its glyphs, so the index is looked up in each font
        // separately and the two indices are never compared.
        const int a = stbtt_FindGlyphIndex(&packed().info, int(c)),
                  b = stbtt_FindGlyphIndex(&original().info, int(c));
        int advance[2], bearing[2];
        stbtt_GetGlyphHMetrics(&packed().info, a, &advance[0], &bearing[0]);
        stbtt_GetGlyphHMetrics(&original().info, b, &advance[1], &bearing[1]);
        EXPECT_EQ(advance[0], advance[1]);
        EXPECT_EQ(bearing[0], bearing[1]);
        stbtt_vertex *va = nullptr, *vb = nullptr;
        const int na = stbtt_GetGlyphShape(&packed().info, a, &va);
        const int nb = stbtt_GetGlyphShape(&original().info, b, &vb);
        // Has to stop the test, because the loop below indexes both arrays by the packed font's
        // count. A blank such as the space has no vertices and skips the loop.
        ASSERT_EQ(na, nb);
        for (int i = 0; i < na; ++i) {
            EXPECT_EQ(va[i].type, vb[i].type);
            EXPECT_EQ(va[i].x, vb[i].x);
            EXPECT_EQ(va[i].y, vb[i].y);
            // The control point of a curve: two outlines can share all their end points and still
            // bend differently.
            EXPECT_EQ(va[i].cx, vb[i].cx);
            EXPECT_EQ(va[i].cy, vb[i].cy);
        }
        // stb_truetype allocates each outline for the caller, who has to release it.
        stbtt_FreeShape(&packed().info, va);
        stbtt_FreeShape(&original().info, vb);
    }

    // Kerning between every pair of Latin characters, of which DejaVu kerns over a thousand.
    const std::vector<char32_t> latin = latinCharacters();
    int kerned = 0, differ = 0;
    for (char32_t l : latin)
        for (char32_t r : latin) {
            // The order of a pair matters, so both directions are asked: 319 characters give
            // 101,761 pairs.
            const int k = stbtt_GetCodepointKernAdvance(&original().info, int(l), int(r));
            kerned += k != 0;
            if (stbtt_GetCodepointKernAdvance(&packed().info, int(l), int(r)) != k) {
                // Only the first five differing pairs are named, so a lost kerning table does not
                // flood the output; differ keeps counting and the last check reports the total.
                if (++differ <= 5) ADD_FAILURE() << "kerning of " << name(l) << " " << name(r);
            }
        }
    // Guards the comparison itself: if the original returned no kerning at all, a packed font
    // without any would agree on every pair.
    EXPECT_GT(kerned, 500);
    EXPECT_EQ(differ, 0);
}
