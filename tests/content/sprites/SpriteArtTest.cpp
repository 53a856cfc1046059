/*
 * Draws the icons, frames and portraits into one atlas, then checks that the listed pictures have
 * visible content, stay distinguishable when shrunk, and are packed apart. The atlas is built and
 * packed on the first call to drawn() and shared by the tests that look pictures up by name. The
 * name lists are kept by hand, so a new icon or portrait is tested for content and distinctness
 * only once it is listed; the packing test walks the atlas entries themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "content/sprites/SpriteArt.h"

namespace {

// Built by the first caller and never deleted, so the reference stays valid until the process
// ends. All drawing comes before pack(), which gives the entries the positions the packing test
// reads.
sprites::AtlasBuilder& drawn() {
    static sprites::AtlasBuilder* atlas = [] {
        auto* a = new sprites::AtlasBuilder;
        sprites::drawIcons(*a);
        sprites::drawFrames(*a);
        sprites::drawPortraits(*a);
        a->pack(2048);
        return a;
    }();
    return *atlas;
}

// Searches linearly by exact name and gives null when nothing matches; a caller that dereferences
// the result at once needs a name that was drawn.
const sprites::AtlasBuilder::Entry* entry(const std::string& name) {
    for (const auto& e : drawn().entries())
        if (e.name == name) return &e;
    return nullptr;
}

/// The picture shrunk to `n` x `n` cells (alpha-weighted colour and coverage), as a phone shows a
/// small icon.
std::vector<float> thumbnail(const sprites::Raster& r, int n) {
    std::vector<float> out(static_cast<size_t>(n * n * 4), 0.f);
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) {
            sprites::Colour c = r.pixel(x, y);
            // Integer division sorts pixels into cells: in a 128 x 128 picture with n = 24, pixel
            // (100, 10) lands in column 18, row 1, so cell = (1 * 24 + 18) * 4 = 168.
            size_t cell = static_cast<size_t>((y * n / r.height()) * n + x * n / r.width()) * 4;
            // Weighting by alpha keeps the colour stored under clear pixels out of the comparison.
            out[cell + 0] += c.r * c.a;
            out[cell + 1] += c.g * c.a;
            out[cell + 2] += c.b * c.a;
            out[cell + 3] += c.a;
        }
    // The average number of pixels per cell, 16384 / 576 = 28.4 for a 128 x 128 picture. Cells
    // there really hold 5 or 6 pixels a side, so a solid 6 x 6 cell comes out above 1; pictures of
    // equal size share that bias.
    float per = static_cast<float>(r.width() * r.height()) / static_cast<float>(n * n);
    for (float& v : out) v /= per;
    return out;
}

// Mean absolute difference over all four channels of all cells. Both thumbnails must come from the
// same `n`, since only the first one's size is used.
float difference(const std::vector<float>& a, const std::vector<float>& b) {
    float d = 0.f;
    for (size_t i = 0; i < a.size(); ++i) d += std::abs(a[i] - b[i]);
    return d / static_cast<float>(a.size());
}

float coverage(const sprites::Raster& r) {
    float sum = 0.f;
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x) sum += r.pixel(x, y).a;
    return sum / static_cast<float>(r.width() * r.height());
}

const std::vector<std::string> kIcons = {
    "gun_icon",           "punch_icon",   "switch_on",    "switch_off",  "lock",          "diamond",
    "medal_none",         "medal_bronze", "medal_silver", "medal_gold",  "attack_icon",   "grenade_icon",
    "switch_weapon_icon", "pause_icon",   "play_icon",    "speed_icon",  "magnet_icon",   "shield_icon",
    "energy_icon",        "skull_icon",   "home_icon",    "replay_icon", "settings_icon", "close_icon",
    "music_icon",         "sound_icon",   "heart_icon",   "hunter_icon", "video_icon"};
const std::vector<std::string> kPortraits = {"portrait_0", "portrait_1",  "portrait_2", "portrait_3",
                                             "portrait_4", "portrait_50", "portrait_51"};

TEST(SpriteArt, EveryIconAndPortraitIsDrawnWithVisibleContent) {
    std::vector<std::string> all = kIcons;
    all.insert(all.end(), kPortraits.begin(), kPortraits.end());
    for (const char* frame : {"white", "button_round", "button_rect", "button_solid", "panel", "bar_back",
                              "bar_fill", "crosshair", "stick_base", "stick_knob", "mark_on", "mark_off"})
        all.push_back(frame);
    for (const std::string& name : all) {
        const auto* e = entry(name);
        ASSERT_NE(e, nullptr) << name;
        float cover = coverage(*e->picture);
        EXPECT_GT(cover, 0.02f) << name << " is nearly empty";
        if (name.rfind("portrait_", 0) == 0) {
            EXPECT_GT(cover, 0.9f) << name << " should fill its frame";
        }
    }
}

TEST(SpriteArt, IconsStayDistinctAtPhoneSize) {
    // Shrunk to 24 x 24 cells, every pair of icons must differ clearly, and so must every pair
    // of portraits (by colour as much as by shape).
    for (const auto* group : {&kIcons, &kPortraits}) {
        std::map<std::string, std::vector<float>> thumbs;
        for (const std::string& name : *group) thumbs[name] = thumbnail(*entry(name)->picture, 24);
        // Starting at the next entry compares each pair once and never a picture with itself.
        for (auto a = thumbs.begin(); a != thumbs.end(); ++a)
            for (auto b = std::next(a); b != thumbs.end(); ++b)
                EXPECT_GT(difference(a->second, b->second), 0.03f) << a->first << " looks like " << b->first;
    }
}

TEST(SpriteArt, PackedPicturesNeitherOverlapNorLeaveTheAtlas) {
    const auto& es = drawn().entries();
    const auto& atlas = drawn().atlas();
    for (size_t i = 0; i < es.size(); ++i) {
        const auto& a = es[i];
        EXPECT_GE(a.x, 1);
        EXPECT_GE(a.y, 1);
        EXPECT_LE(a.x + a.picture->width() + 1, atlas.width()) << a.name;
        EXPECT_LE(a.y + a.picture->height() + 1, atlas.height()) << a.name;
        for (size_t j = i + 1; j < es.size(); ++j) {
            const auto& b = es[j];
            // Being clear on one axis is enough. The 2 leaves a one-pixel margin for each picture:
            // one at x = 1 that is 128 wide lets its neighbour start at 131.
            bool apart = a.x + a.picture->width() + 2 <= b.x || b.x + b.picture->width() + 2 <= a.x ||
                         a.y + a.picture->height() + 2 <= b.y || b.y + b.picture->height() + 2 <= a.y;
            EXPECT_TRUE(apart) << a.name << " and " << b.name << " overlap or touch";
        }
    }
    // The description matches the packing, with the nine-slice borders of stretchable frames.
    nlohmann::json d = drawn().description("ui.png");
    EXPECT_EQ(d["width"], atlas.width());
    EXPECT_EQ(d["sprites"]["panel"]["border"], nlohmann::json({32, 32, 32, 32}));
    const auto* gun = entry("gun_icon");
    EXPECT_EQ(d["sprites"]["gun_icon"]["rect"], nlohmann::json({gun->x, gun->y, 128, 128}));
    EXPECT_FALSE(d["sprites"]["gun_icon"].contains("border"));
}

TEST(SpriteArt, ASpriteNameCanBeDrawnOnlyOnce) {
    sprites::AtlasBuilder a;
    a.add("x", std::make_unique<sprites::Raster>(4, 4));
    EXPECT_THROW(a.add("x", std::make_unique<sprites::Raster>(4, 4)), std::logic_error);
}

}  // namespace
