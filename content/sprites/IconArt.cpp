/*
 * Builds the icon pictures: most helpers return a silhouette in design units, a few paint straight
 * into a raster, and drawIcons() adds rims and details before moving the result into the atlas.
 * Silhouettes are unions and cuts of simple parts, which overlap where they join so that no seam
 * shows. Y grows downwards, so angles run clockwise and an arc from 0 to pi is the lower half of a
 * circle. Some details repeat coordinates of a silhouette, and the two have to be changed
 * together. Names must be unique, because add() throws on a repeat.
 */
#include <cmath>
#include <numbers>

#include "content/sprites/SpriteArt.h"

namespace sprites {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kIcon = 128;

std::unique_ptr<Raster> canvas(int w = kIcon, int h = kIcon) {
    return std::make_unique<Raster>(w, h, 100.f * static_cast<float>(w) / static_cast<float>(std::min(w, h)));
}

Shape gun() {
    // Slide and muzzle overlap between x = 84 and 86, and the grip starts at y = 38, above the
    // slide's lower edge at 41, so the union has no gaps.
    Shape slide = Shape::box({52, 33}, {34, 8}, 2.5f);
    Shape muzzle = Shape::box({88, 33}, {4, 5}, 1.f);
    Shape grip = Shape::polygon({{24, 38}, {44, 38}, {38, 82}, {18, 80}});
    Shape guard = Shape::arc({48, 44}, 8.f, 0.f, kPi, 2.2f);
    Shape sight = Shape::box({80, 24}, {2.5f, 2.5f}, 0.5f);
    return slide | muzzle | grip | guard | sight;
}

Shape fist() {
    Shape palm = Shape::box({50, 60}, {24, 20}, 9.f);
    Shape fingers;
    for (int i = 0; i < 4; ++i) {
        // Fingers sit at x = 32, 44, 56 and 68 and are 12 wide, so neighbours touch at 38, 50 and
        // 62, where drawIcons() draws the creases.
        Shape f = Shape::box({32.f + i * 12.f, 38.f}, {6.f, 11.f}, 5.5f);
        // An empty Shape tests false, so the first finger is assigned and the later ones are
        // joined to it.
        fingers = fingers ? (fingers | f) : f;
    }
    Shape thumb = Shape::capsule({30, 62}, {54, 52}, 7.f);
    Shape wrist = Shape::box({50, 84}, {17, 8}, 3.f);
    return palm | fingers | thumb | wrist;
}

void pill(Raster& r, bool on) {
    Shape track = Shape::box({50, 25}, {44, 19}, 19.f);
    r.fillRimmed(track, on ? palette::energy : palette::locked, 3.f);
    // The track's round ends have their centres at x = 25 and 75, so the knob sits concentric with
    // one of them and keeps 4 units of track around it.
    Shape knob = Shape::circle({on ? 75.f : 25.f, 25.f}, 15.f);
    r.fill(knob.grow(2.f), rgb(0, 0, 0, 0.35f));
    r.fill(knob, palette::white);
}

Shape padlock() {
    Shape body = Shape::box({50, 64}, {30, 24}, 6.f);
    Shape shackle = Shape::arc({50, 40}, 19.f, kPi, 2.f * kPi, 6.f) |
                    Shape::capsule({31, 40}, {31, 50}, 6.f) | Shape::capsule({69, 40}, {69, 50}, 6.f);
    return body | shackle;
}

Shape gem() {
    return Shape::polygon({{22, 36}, {34, 18}, {66, 18}, {78, 36}, {50, 86}});
}

void diamond(Raster& r) {
    r.fillRimmed(gem(), palette::diamond, 3.f);
    // The crown reuses the upper four corners of gem(), so a change there has to be repeated here
    // and in the facets below.
    r.fill(Shape::polygon({{22, 36}, {34, 18}, {66, 18}, {78, 36}}), rgb(190, 240, 255));
    r.fill(Shape::polygon({{34, 18}, {42, 36}, {50, 18}}), rgb(235, 252, 255));
    r.fill(Shape::polygon({{42, 36}, {58, 36}, {50, 86}}), rgb(60, 170, 230));
    r.fill(gem().outline(0.8f) | Shape::capsule({22, 36}, {78, 36}, 0.8f), rgb(20, 80, 120, 0.8f));
}

void medal(Raster& r, Colour metal, Colour ribbon, bool earned) {
    Shape band = Shape::polygon({{30, 6}, {46, 6}, {56, 40}, {40, 44}}) |
                 Shape::polygon({{54, 6}, {70, 6}, {60, 44}, {44, 40}});
    // The ribbon goes down first: its ends at y = 40 to 44 lie under the disc, whose top is at 36.
    // An unearned medal ignores `ribbon` and gets no star.
    r.fillRimmed(band, earned ? ribbon : palette::locked, 2.5f);
    Shape disc = Shape::circle({50, 64}, 28.f);
    // Scaling the colour scales its alpha as well, for instance from 1 to 0.6, so the alpha is put
    // back to keep the disc opaque.
    Colour dark = metal * 0.6f;
    dark.a = 1.f;
    r.fillRimmed(disc, Paint::linear({30, 40}, {70, 90}, metal, dark), 3.f);
    r.fill(Shape::circle({50, 64}, 21.f).outline(1.5f), rgb(0, 0, 0, 0.25f));
    if (earned)
        r.fill(Shape::star({50, 65}, 5, 15.f, 6.5f),
               Paint::linear({50, 50}, {50, 80}, rgb(255, 255, 255, 0.95f), metal));
}

Shape grenade() {
    Shape body = Shape::ellipse({50, 60}, {25, 30});
    Shape cap = Shape::box({50, 28}, {10, 6}, 2.f);
    return body | cap;
}

Shape cycleArrows() {
    // Both arcs cover 0.8 pi and lie half a turn apart, leaving gaps of 0.2 pi, about 17.6 units
    // at radius 28. The arrow heads are 16 units long and stay short of where the next arc starts.
    Shape top = Shape::arc({50, 50}, 28.f, kPi * 1.05f, kPi * 1.85f, 6.f);
    Shape bottom = Shape::arc({50, 50}, 28.f, kPi * 0.05f, kPi * 0.85f, 6.f);
    auto head = [](float angle) {
        glm::vec2 c(50.f + 28.f * std::cos(angle), 50.f + 28.f * std::sin(angle));
        glm::vec2 t(-std::sin(angle), std::cos(angle));  // clockwise tangent
        glm::vec2 n(std::cos(angle), std::sin(angle));
        return Shape::polygon({c + t * 16.f, c + n * 14.f, c - n * 14.f});
    };
    return top | bottom | head(kPi * 1.85f) | head(kPi * 0.85f);
}

Shape bolt() {
    return Shape::polygon({{58, 6}, {22, 56}, {46, 56}, {38, 94}, {78, 40}, {54, 40}, {66, 6}});
}

Shape shieldShape() {
    return Shape::polygon({{50, 8}, {84, 20}, {80, 56}, {50, 92}, {20, 56}, {16, 20}});
}

Shape skull() {
    Shape cranium = Shape::circle({50, 42}, 30.f);
    Shape jaw = Shape::box({50, 72}, {17, 12}, 5.f);
    Shape eyes = Shape::circle({38, 46}, 8.f) | Shape::circle({62, 46}, 8.f);
    Shape nose = Shape::polygon({{50, 56}, {45, 65}, {55, 65}});
    Shape teeth = Shape::box({44, 78}, {1.5f, 6}, 0.f) | Shape::box({50, 78}, {1.5f, 6}, 0.f) |
                  Shape::box({56, 78}, {1.5f, 6}, 0.f);
    // The holes are cut after the union, otherwise the jaw would fill part of the nose. The rim
    // that plain() adds grows 3.5 units into them: the 3 unit wide tooth slots take the rim colour
    // throughout, while the eyes keep a clear centre of 4.5 units radius.
    return ((cranium | jaw) - eyes - nose - teeth);
}

Shape house() {
    Shape roof = Shape::polygon({{50, 12}, {90, 48}, {80, 48}, {50, 22}, {20, 48}, {10, 48}});
    // The door reaches y = 89, one unit below the walls, so the cut opens at the bottom and leaves
    // no sliver across the threshold.
    Shape walls = Shape::box({50, 64}, {26, 24}, 2.f) - Shape::box({50, 76}, {8, 13}, 1.f);
    return roof.grow(2.f) | walls;
}

Shape replayArrow() {
    // Three quarters of a ring, clockwise from the top, ending in an arrow head.
    const float a0 = -kPi * 0.5f + 0.35f, a1 = kPi * 1.1f;
    // The arc runs from about -70 to 198 degrees, 268 in all. The head's tip adds roughly 34 more,
    // which leaves a clear opening before the start.
    Shape ring = Shape::arc({50, 52}, 27.f, a0, a1, 6.5f);
    glm::vec2 c(50.f + 27.f * std::cos(a1), 52.f + 27.f * std::sin(a1));
    glm::vec2 t(-std::sin(a1), std::cos(a1));
    glm::vec2 n(std::cos(a1), std::sin(a1));
    Shape head = Shape::polygon({c + t * 18.f, c + n * 15.f, c - n * 15.f});
    return ring | head;
}

Shape gear() {
    Shape teeth;
    for (int i = 0; i < 8; ++i) {
        // Each tooth is the top one turned about the centre in steps of 45 degrees. It reaches
        // down to y = 24, past the disc's edge at 22, so it joins without a gap.
        Shape t = Shape::box({50, 14}, {7, 10}, 2.f).rotated({50, 50}, i * kPi / 4.f);
        teeth = teeth ? (teeth | t) : t;
    }
    return (Shape::circle({50, 50}, 28.f) | teeth) - Shape::circle({50, 50}, 12.f);
}

Shape cross() {
    return Shape::capsule({24, 24}, {76, 76}, 8.f) | Shape::capsule({76, 24}, {24, 76}, 8.f);
}

Shape note() {
    Shape heads = Shape::ellipse({30, 76}, {12, 9}).rotated({30, 76}, -0.4f) |
                  Shape::ellipse({72, 68}, {12, 9}).rotated({72, 68}, -0.4f);
    Shape stems = Shape::box({40, 46}, {3, 30}, 0.f) | Shape::box({82, 38}, {3, 30}, 0.f);
    Shape beam = Shape::polygon({{37, 16}, {85, 6}, {85, 20}, {37, 30}});
    return heads | stems | beam;
}

Shape speaker() {
    Shape body = Shape::polygon({{12, 38}, {30, 38}, {52, 18}, {52, 82}, {30, 62}, {12, 62}});
    Shape waves = Shape::arc({52, 50}, 16.f, -kPi * 0.3f, kPi * 0.3f, 4.f) |
                  Shape::arc({52, 50}, 30.f, -kPi * 0.3f, kPi * 0.3f, 4.f);
    return body | waves;
}

Shape heart() {
    Shape lobes = Shape::circle({34, 38}, 20.f) | Shape::circle({66, 38}, 20.f);
    Shape point = Shape::polygon({{16, 48}, {84, 48}, {50, 88}});
    return lobes.smoothUnion(point, 6.f);
}

Shape reticle() {
    Shape ring = Shape::circle({50, 50}, 30.f).outline(4.f);
    Shape ticks = Shape::box({50, 12}, {3.5f, 12}, 1.f) | Shape::box({50, 88}, {3.5f, 12}, 1.f) |
                  Shape::box({12, 50}, {12, 3.5f}, 1.f) | Shape::box({88, 50}, {12, 3.5f}, 1.f);
    return ring | ticks;
}

Shape burst() {
    return Shape::star({50, 50}, 9, 46.f, 22.f, 0.1f);
}

Shape magnet() {
    // The legs stand 24 units either side of the centre, the arc's radius, and end at y = 50,
    // where the half circle begins.
    Shape u = Shape::arc({50, 50}, 24.f, 0.f, kPi, 12.f) | Shape::box({26, 32}, {12, 18}, 0.f) |
              Shape::box({74, 32}, {12, 18}, 0.f);
    return u;
}

}  // namespace

void drawIcons(AtlasBuilder& atlas) {
    {
        auto r = canvas();
        r->fillRimmed(gun(), palette::white, 3.5f);
        r->fill(Shape::box({52, 29}, {30, 1.2f}, 0.f), rgb(0, 0, 0, 0.35f));
        atlas.add("gun_icon", std::move(r));
    }
    {
        auto r = canvas();
        r->fillRimmed(fist(), palette::white, 3.5f);
        Shape creases = Shape::box({38, 42}, {0.8f, 7}, 0.f) | Shape::box({50, 42}, {0.8f, 7}, 0.f) |
                        Shape::box({62, 42}, {0.8f, 7}, 0.f);
        // This capsule repeats the thumb of fist(); the outline only lands on its edge while both
        // keep the same points and radius.
        r->fill(creases | Shape::capsule({30, 62}, {54, 52}, 7.f).outline(0.8f), rgb(0, 0, 0, 0.45f));
        atlas.add("punch_icon", std::move(r));
    }
    for (bool on : {true, false}) {
        auto r = canvas(kIcon, kIcon / 2);
        pill(*r, on);
        atlas.add(on ? "switch_on" : "switch_off", std::move(r));
    }
    {
        auto r = canvas();
        r->fillRimmed(padlock(), Paint::linear({50, 40}, {50, 90}, rgb(235, 235, 240), rgb(150, 150, 158)),
                      3.5f);
        r->fill(Shape::circle({50, 60}, 6.f) | Shape::polygon({{46, 62}, {54, 62}, {56, 78}, {44, 78}}),
                palette::ink);
        atlas.add("lock", std::move(r));
    }
    {
        auto r = canvas();
        diamond(*r);
        atlas.add("diamond", std::move(r));
    }
    struct MedalStyle {
        const char* name;
        Colour metal, ribbon;
        bool earned;
    };
    for (const MedalStyle& m : {MedalStyle{"medal_none", palette::locked, palette::locked, false},
                                MedalStyle{"medal_bronze", rgb(205, 127, 50), rgb(40, 120, 70), true},
                                MedalStyle{"medal_silver", rgb(200, 205, 215), rgb(40, 80, 160), true},
                                MedalStyle{"medal_gold", rgb(255, 200, 40), rgb(200, 30, 40), true}}) {
        auto r = canvas();
        medal(*r, m.metal, m.ribbon, m.earned);
        atlas.add(m.name, std::move(r));
    }
    {
        auto r = canvas(160, 160);
        r->fillRimmed(burst(), Paint::radial({50, 50}, 46.f, rgb(255, 240, 180), palette::danger), 3.f);
        r->fill(Shape::circle({50, 50}, 11.f), rgb(255, 255, 240));
        atlas.add("attack_icon", std::move(r));
    }
    {
        auto r = canvas();
        r->fillRimmed(grenade(), Paint::linear({30, 30}, {70, 90}, rgb(120, 140, 80), rgb(55, 70, 35)), 3.f);
        r->fill(Shape::box({50, 60}, {25, 1.2f}, 0.f) | Shape::box({50, 48}, {24, 1.2f}, 0.f) |
                    Shape::box({50, 72}, {22, 1.2f}, 0.f) | Shape::box({50, 60}, {1.2f, 30}, 0.f),
                rgb(0, 0, 0, 0.45f));
        r->fillRimmed(Shape::polygon({{56, 22}, {80, 30}, {78, 36}, {56, 30}}), palette::white, 2.f);
        r->fillRimmed(Shape::circle({38, 18}, 8.f).outline(2.f), palette::white, 1.5f);
        atlas.add("grenade_icon", std::move(r));
    }
    // Shared path for icons that are one silhouette and one paint; icons with details on top need
    // their own block.
    auto plain = [&](const char* name, const Shape& s, Paint paint = Paint(palette::white)) {
        auto r = canvas();
        r->fillRimmed(s, paint, 3.5f);
        atlas.add(name, std::move(r));
    };
    plain("switch_weapon_icon", cycleArrows());
    plain("pause_icon", Shape::box({35, 50}, {9, 30}, 3.f) | Shape::box({65, 50}, {9, 30}, 3.f));
    plain("play_icon", Shape::polygon({{30, 18}, {82, 50}, {30, 82}}).grow(2.f));
    plain("speed_icon", bolt(), Paint::linear({50, 6}, {50, 94}, rgb(255, 245, 150), rgb(255, 170, 20)));
    {
        auto r = canvas();
        r->fillRimmed(magnet(), palette::danger, 3.5f);
        r->fill(Shape::box({26, 20}, {12, 6}, 0.f) | Shape::box({74, 20}, {12, 6}, 0.f), palette::white);
        atlas.add("magnet_icon", std::move(r));
    }
    {
        auto r = canvas();
        r->fillRimmed(shieldShape(), Paint::linear({50, 8}, {50, 92}, rgb(140, 220, 255), rgb(30, 110, 200)),
                      3.5f);
        r->fill(Shape::polyline({{34, 50}, {46, 62}, {68, 38}}, 5.f), palette::white);
        atlas.add("shield_icon", std::move(r));
    }
    {
        auto r = canvas();
        // With a softness of 18 the glow is full up to radius 35 and gone at 53; at the picture's
        // edge, 50 units out, a sixth of the coverage is left. It is painted first so that the orb
        // covers its middle.
        r->fill(Shape::circle({50, 50}, 44.f), palette::energy, 0.35f, 18.f);
        r->fillRimmed(Shape::circle({50, 50}, 30.f),
                      Paint::radial({44, 42}, 34.f, rgb(230, 255, 220), palette::energy), 3.f);
        // Halved about the centre, the bolt spans y = 28 to 72 and fits inside the orb of radius
        // 30.
        r->fill(bolt().scaled({50, 50}, {0.5f, 0.5f}), rgb(30, 110, 30));
        atlas.add("energy_icon", std::move(r));
    }
    plain("skull_icon", skull());
    plain("home_icon", house());
    plain("replay_icon", replayArrow());
    plain("settings_icon", gear());
    plain("close_icon", cross());
    plain("music_icon", note());
    plain("sound_icon", speaker());
    plain("heart_icon", heart(), Paint::linear({50, 20}, {50, 88}, rgb(255, 90, 100), palette::danger));
    plain("hunter_icon", reticle(), Paint(palette::danger));
    {
        auto r = canvas();
        Shape screen = Shape::box({50, 50}, {38, 28}, 8.f);
        r->fillRimmed(screen, Paint::linear({50, 22}, {50, 78}, rgb(255, 210, 60), rgb(240, 140, 20)), 3.5f);
        r->fill(Shape::polygon({{42, 36}, {64, 50}, {42, 64}}), palette::ink);
        atlas.add("video_icon", std::move(r));
    }
    for (bool on : {true, false}) {
        auto r = canvas(48, 48);
        // On 48 pixels a unit is about half a pixel, so the 6 unit rim comes out near 3 pixels
        // wide.
        r->fillRimmed(Shape::box({50, 50}, {22, 34}, 10.f), on ? palette::energy : rgb(60, 60, 64), 6.f);
        atlas.add(on ? "mark_on" : "mark_off", std::move(r));
    }
}

}  // namespace sprites
