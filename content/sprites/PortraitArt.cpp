/*
 * Paints the square map portraits and adds them to the atlas as portrait_ plus the map number.
 * drawPortraits() describes a figure as a function, and portrait() calls it at once, between the
 * lit background and the closing rim, so the functions can capture local values by reference. The
 * raster does not clip to the frame, so figures that leave it are intersected with `clip` before
 * they are filled. Within a figure, fills go from back to front, with eyes, mouth or lamp last.
 */
#include <functional>
#include <numbers>
#include <string>

#include "content/sprites/SpriteArt.h"

namespace sprites {

namespace {

constexpr int kPortrait = 256;

// One shared shape, built on first use, serves as background, clip and rim, so the three line up.
const Shape& frame() {
    static const Shape f = Shape::box({50, 50}, {47, 47}, 9.f);
    return f;
}

/// The shared look of a portrait: a lit background in the map's colours, the figure drawn by
/// `figure`, clipped to the frame, and a rim around it.
void portrait(AtlasBuilder& atlas, int mapId, Colour inner, Colour outer,
              const std::function<void(Raster&, const Shape& clip)>& figure) {
    auto r = std::make_unique<Raster>(kPortrait, kPortrait, 100.f);
    // The dark backing reaches 47 + 2.5 = 49.5 units from the centre, just inside the picture's
    // 50, and shows as an edge around the background.
    r->fill(frame().grow(2.5f), rgb(0, 0, 0, 0.9f));
    r->fill(frame(), Paint::radial({50, 38}, 70.f, inner, outer));
    figure(*r, frame());
    r->fill(frame().outline(1.2f), rgb(230, 230, 235, 0.8f));
    atlas.add("portrait_" + std::to_string(mapId), std::move(r));
}

// Stacks a soft halo, the coloured eye and a white core. For a radius of 2 the halo shape grows to
// 5 and is blurred over 5, so it is full up to 2.5 and gone at 7.5. Nothing is clipped here, so
// eyes have to lie well inside the frame.
void eyes(Raster& r, P left, P right, float radius, Colour glow) {
    Shape e = Shape::circle(left, radius) | Shape::circle(right, radius);
    r.fill(e.grow(radius * 1.5f), glow, 0.45f, radius * 2.5f);
    r.fill(e, glow);
    r.fill(Shape::circle(left, radius * 0.45f) | Shape::circle(right, radius * 0.45f), Colour(1.f));
}

}  // namespace

void drawPortraits(AtlasBuilder& atlas) {
    const Colour shadow = rgb(8, 6, 6);

    // The street: tall, thin, long arms hanging past its knees.
    portrait(atlas, 0, rgb(240, 150, 50), rgb(50, 20, 8), [&](Raster& r, const Shape& clip) {
        Shape head = Shape::ellipse({50, 24}, {8, 14});
        Shape neck = Shape::capsule({50, 30}, {50, 46}, 2.5f);
        Shape torso = Shape::taperedCapsule({50, 48}, {50, 104}, 9.f, 5.f);
        Shape shoulders = Shape::capsule({36, 50}, {64, 50}, 3.f);
        Shape arm = Shape::polyline({{36, 50}, {28, 72}, {24, 94}, {22, 104}}, 2.2f);
        Shape fingers =
            Shape::polyline({{24, 94}, {18, 100}}, 1.2f) | Shape::polyline({{24, 94}, {26, 102}}, 1.2f);
        // Only the left arm is described; mirroring about x = 50 puts the other shoulder at 64,
        // the end of the shoulder capsule.
        Shape body = head | neck | torso | shoulders | (arm | fingers).symmetricX(50.f);
        r.fill(body & clip, shadow);
        r.fill(body.outline(0.6f) & clip, rgb(255, 170, 70, 0.6f));
        eyes(r, {46.5f, 22}, {53.5f, 22}, 1.6f, rgb(255, 240, 200));
    });

    // The maze: low and wide, crawling on bent limbs, many eyes.
    portrait(atlas, 1, rgb(110, 150, 100), rgb(10, 24, 14), [&](Raster& r, const Shape& clip) {
        Shape body = Shape::ellipse({50, 82}, {30, 14});
        Shape head = Shape::ellipse({50, 64}, {20, 12});
        Shape limbs = (Shape::polyline({{34, 72}, {14, 52}, {6, 86}}, 3.f) |
                       Shape::polyline({{30, 82}, {12, 74}, {4, 100}}, 3.f))
                          .symmetricX(50.f);
        Shape figure = body | head | limbs;
        r.fill(figure & clip, shadow);
        r.fill(figure.outline(0.6f) & clip, rgb(170, 230, 150, 0.5f));
        Shape mouth = Shape::ellipse({50, 71}, {10, 3});
        r.fill(mouth, rgb(60, 0, 0));
        for (int i = 0; i < 5; ++i)
            r.fill(Shape::polygon({{42.f + i * 4.f, 69}, {44.f + i * 4.f, 69}, {43.f + i * 4.f, 73}}),
                   rgb(230, 230, 210));
        eyes(r, {43, 60}, {57, 60}, 2.f, rgb(210, 255, 120));
        eyes(r, {37, 63}, {63, 63}, 1.4f, rgb(210, 255, 120));
    });

    // The building: heavy, hunched, head thrust forward below its shoulders.
    portrait(atlas, 2, rgb(200, 35, 35), rgb(30, 4, 4), [&](Raster& r, const Shape& clip) {
        Shape hump = Shape::circle({58, 78}, 36.f);
        Shape head = Shape::circle({34, 56}, 11.f);
        Shape neck = Shape::taperedCapsule({36, 60}, {50, 66}, 8.f, 14.f);
        Shape arm = Shape::taperedCapsule({34, 74}, {20, 104}, 9.f, 13.f);
        // Only hump and neck are blended, which gives one rounded back; the head joins with a hard
        // edge and keeps its own outline.
        Shape figure = hump.smoothUnion(neck, 6.f) | head | arm;
        r.fill(figure & clip, shadow);
        r.fill(figure.outline(0.7f) & clip, rgb(255, 90, 80, 0.7f));
        eyes(r, {30, 55}, {37, 56}, 1.7f, rgb(255, 250, 235));
    });

    // The factory: a tall figure whose head is a lamp.
    portrait(atlas, 3, rgb(150, 85, 40), rgb(24, 16, 12), [&](Raster& r, const Shape& clip) {
        Shape body = Shape::polygon({{30, 104}, {36, 58}, {50, 52}, {64, 58}, {70, 104}});
        Shape neck = Shape::box({50, 48}, {4, 6}, 1.f);
        Shape housing =
            Shape::polygon({{38, 42}, {62, 42}, {58, 20}, {42, 20}}) | Shape::box({50, 17}, {9, 4}, 2.f);
        Shape arms = Shape::polyline({{36, 60}, {26, 82}, {24, 104}}, 4.f).symmetricX(50.f);
        Shape figure = body | neck | housing | arms;
        r.fill(figure & clip, rgb(20, 16, 14));
        r.fill(figure.outline(0.6f) & clip, rgb(255, 150, 80, 0.6f));
        Shape lens = Shape::ellipse({50, 31}, {9, 8});
        // The blur of 14 lets the halo fade from about 3 to 17 units outside the lens. It comes
        // after the body so that it also lights the housing, and before the lens so that the lens
        // stays crisp.
        r.fill(lens.grow(10.f) & clip, rgb(255, 230, 140), 0.6f, 14.f);
        r.fill(lens, Paint::radial({50, 31}, 9.f, rgb(255, 255, 235), rgb(255, 190, 60)));
    });

    // The snow: a pale, antlered shape.
    portrait(atlas, 4, rgb(215, 232, 250), rgb(60, 90, 130), [&](Raster& r, const Shape& clip) {
        Shape skull = Shape::ellipse({50, 50}, {11, 19});
        Shape snout = Shape::taperedCapsule({50, 56}, {50, 72}, 8.f, 4.f);
        Shape antler = Shape::polyline({{46, 34}, {36, 20}, {30, 6}}, 2.f) |
                       Shape::polyline({{36, 20}, {24, 18}}, 1.6f) |
                       Shape::polyline({{40, 26}, {44, 10}}, 1.6f) |
                       Shape::polyline({{33, 12}, {22, 6}}, 1.4f);
        Shape body = Shape::taperedCapsule({50, 78}, {50, 110}, 8.f, 20.f);
        Shape figure = skull | snout | antler.symmetricX(50.f) | body;
        // A pale figure on a pale ground needs a dark edge: the same silhouette grown by 1.2 goes
        // underneath and shows around it.
        r.fill(figure.grow(1.2f) & clip, rgb(30, 40, 60));
        r.fill(figure & clip, Paint::linear({50, 10}, {50, 100}, rgb(245, 245, 240), rgb(170, 180, 190)));
        Shape sockets = Shape::ellipse({44, 50}, {3.5f, 4.5f}) | Shape::ellipse({56, 50}, {3.5f, 4.5f});
        r.fill(sockets, rgb(10, 14, 24));
        eyes(r, {44, 51}, {56, 51}, 1.1f, rgb(120, 200, 255));
    });

    // The warehouse: pale and emaciated, mouth agape, with more of them behind.
    portrait(atlas, 50, rgb(135, 140, 155), rgb(12, 12, 16), [&](Raster& r, const Shape& clip) {
        // `at` is the head's centre and every offset and thickness is multiplied by `s`, so the
        // whole figure shrinks towards the head: at 0.7 the neck ends 19.6 units below it instead
        // of 28. The arms must mirror about at.x, not 50, because the two background figures stand
        // off centre.
        auto gaunt = [](P at, float s) {
            Shape head = Shape::ellipse(at, P(11, 16) * s);
            Shape neck = Shape::capsule(at + P(0, 14) * s, at + P(0, 28) * s, 3.f * s);
            Shape torso = Shape::taperedCapsule(at + P(0, 30) * s, at + P(0, 70) * s, 9.f * s, 6.f * s);
            Shape arms =
                Shape::polyline({at + P(-8, 32) * s, at + P(-18, 52) * s, at + P(-12, 14) * s}, 2.f * s)
                    .symmetricX(at.x);
            return head | neck | torso | arms;
        };
        r.fill(gaunt({24, 44}, 0.7f) & clip, rgb(70, 72, 80));
        r.fill(gaunt({78, 42}, 0.7f) & clip, rgb(70, 72, 80));
        Shape figure = gaunt({50, 36}, 1.f);
        r.fill(figure.grow(1.f) & clip, rgb(20, 20, 24));
        r.fill(figure & clip, Paint::linear({50, 20}, {50, 100}, rgb(240, 236, 228), rgb(160, 150, 145)));
        Shape ribs;
        for (int i = 0; i < 4; ++i) {
            // Angles from 1.1 to 1.9 pi give upward arches; with centres 5 apart their tops fall
            // at y = 59, 64, 69 and 74.
            Shape rib = Shape::arc({50, 66.f + i * 5.f}, 7.f, std::numbers::pi_v<float> * 1.1f,
                                   std::numbers::pi_v<float> * 1.9f, 0.6f);
            ribs = ribs ? (ribs | rib) : rib;
        }
        r.fill(ribs & clip, rgb(90, 85, 82));
        r.fill(Shape::ellipse({45, 33}, {3.5f, 4.f}) | Shape::ellipse({55, 33}, {3.5f, 4.f}), rgb(5, 5, 5));
        r.fill(Shape::ellipse({50, 45}, {4.f, 7.f}), rgb(25, 5, 5));
    });

    // The quarry: bulky, head sunk between its shoulders, torch-lit eyes, more behind.
    portrait(atlas, 51, rgb(95, 105, 140), rgb(10, 10, 18), [&](Raster& r, const Shape& clip) {
        // The torch glow is full up to 14 units from its centre and gone at 38, past the left
        // frame edge, hence the clip. Painted first, it lies behind the figures.
        r.fill(Shape::circle({12, 30}, 26.f) & clip, rgb(255, 140, 40), 0.5f, 24.f);
        // The head's centre is 4 units below `at` and its radius 12, while the shoulders begin 6
        // units below `at`, so at full size the head's lower 10 units sink into them.
        auto brute = [](P at, float s) {
            Shape shoulders = Shape::box(at + P(0, 22) * s, P(34, 16) * s, 14.f * s);
            Shape head = Shape::circle(at + P(0, 4) * s, 12.f * s);
            Shape horns = Shape::polygon({at + P(-10, -2) * s, at + P(-18, -18) * s, at + P(-4, -6) * s})
                              .symmetricX(at.x);
            Shape arms = Shape::taperedCapsule(at + P(-30, 26) * s, at + P(-38, 60) * s, 10.f * s, 13.f * s)
                             .symmetricX(at.x);
            Shape body = Shape::taperedCapsule(at + P(0, 30) * s, at + P(0, 70) * s, 24.f * s, 16.f * s);
            return shoulders | head | horns | arms | body;
        };
        r.fill(brute({84, 56}, 0.55f) & clip, rgb(35, 36, 48));
        Shape figure = brute({50, 44}, 1.f);
        r.fill(figure & clip, rgb(14, 12, 14));
        r.fill(figure.outline(0.7f) & clip, rgb(170, 185, 230, 0.6f));
        eyes(r, {45, 47}, {55, 47}, 1.9f, rgb(255, 150, 40));
    });
}

}  // namespace sprites
