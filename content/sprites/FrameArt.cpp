/*
 * Paints the plain interface pieces, such as buttons, a panel, a bar, a crosshair and a stick, and
 * hands them to the atlas. Every block builds its own raster, layers its fills from back to front
 * and then moves the raster into add(), which empties the pointer, so painting has to be finished
 * by then. Names must not repeat, as add() throws on a duplicate. Pieces meant to stretch also
 * pass nine-slice borders, which must enclose their rounded corners.
 */
#include "content/sprites/SpriteArt.h"

namespace sprites {

namespace {

/// A picture `px` pixels square whose design space is `px` units, so borders read in pixels.
std::unique_ptr<Raster> pixels(int w, int h) {
    return std::make_unique<Raster>(w, h, static_cast<float>(w));
}

}  // namespace

void drawFrames(AtlasBuilder& atlas) {
    {
        // Solid white: backdrops, plain bars and tinted rectangles.
        auto r = pixels(8, 8);
        r->fill(Shape::box({4, 4}, {8, 8}), Colour(1.f));
        atlas.add("white", std::move(r));
    }
    {
        auto r = pixels(192, 192);
        Shape disc = Shape::circle({96, 96}, 90.f);
        r->fill(disc, Colour(0.f, 0.f, 0.f, 0.45f));
        r->fill(disc.outline(3.5f).translated({0, 0}), rgb(235, 235, 240, 0.85f));
        atlas.add("button_round", std::move(r));
    }
    {
        auto r = pixels(96, 96);
        Shape face = Shape::box({48, 48}, {45, 45}, 26.f);
        r->fill(face, Colour(0.f, 0.f, 0.f, 0.45f));
        r->fill(face.outline(2.5f), rgb(235, 235, 240, 0.85f));
        // The face starts 3 pixels in and its corners have a radius of 26, so the curves end by
        // pixel 29; a border of 36 holds them whole and leaves 24 straight pixels to stretch.
        atlas.add("button_rect", std::move(r), {36, 36, 36, 36});
    }
    {
        // Filled button face for the main choices of a popup; tint it with the image colour.
        auto r = pixels(96, 96);
        Shape face = Shape::box({48, 48}, {45, 45}, 26.f);
        r->fill(face, Paint::linear({48, 4}, {48, 92}, Colour(1.f), rgb(200, 200, 200)));
        r->fill(face.outline(2.5f), rgb(255, 255, 255, 0.9f));
        atlas.add("button_solid", std::move(r), {36, 36, 36, 36});
    }
    {
        auto r = pixels(96, 96);
        Shape face = Shape::box({48, 48}, {46, 46}, 20.f);
        r->fill(face, rgb(10, 10, 13, 0.85f));
        r->fill(face.outline(1.5f), rgb(120, 120, 130, 0.6f));
        atlas.add("panel", std::move(r), {32, 32, 32, 32});
    }
    {
        auto r = pixels(64, 32);
        Shape bar = Shape::box({32, 16}, {30, 14}, 14.f);
        r->fill(bar, rgb(0, 0, 0, 0.6f));
        r->fill(bar.outline(1.5f), rgb(235, 235, 240, 0.7f));
        atlas.add("bar_back", std::move(r), {16, 15, 16, 15});
    }
    {
        auto r = pixels(64, 32);
        // The fill starts at x = 4 and y = 5, against 2 and 2 in bar_back, so laid over the same
        // rectangle it leaves a rim of the backing visible.
        r->fill(Shape::box({32, 16}, {28, 11}, 11.f), Colour(1.f));
        atlas.add("bar_fill", std::move(r), {15, 14, 15, 14});
    }
    {
        auto r = pixels(64, 64);
        // The arms stop at 22 and the dot begins at 29.5, which leaves a 7.5 pixel gap; the 1.5
        // rim on both sides narrows it to 4.5.
        Shape plus = Shape::box({32, 14}, {2.f, 8.f}) | Shape::box({32, 50}, {2.f, 8.f}) |
                     Shape::box({14, 32}, {8.f, 2.f}) | Shape::box({50, 32}, {8.f, 2.f}) |
                     Shape::circle({32, 32}, 2.5f);
        r->fillRimmed(plus, palette::white, 1.5f);
        atlas.add("crosshair", std::move(r));
    }
    {
        auto r = pixels(256, 256);
        Shape ring = Shape::circle({128, 128}, 124.f);
        r->fill(ring, Colour(0.f, 0.f, 0.f, 0.3f));
        r->fill(ring.outline(3.f), rgb(235, 235, 240, 0.6f));
        atlas.add("stick_base", std::move(r));
    }
    {
        auto r = pixels(128, 128);
        Shape knob = Shape::circle({64, 64}, 58.f);
        r->fill(knob, Paint::radial({56, 54}, 64.f, rgb(255, 255, 255, 0.75f), rgb(180, 180, 190, 0.55f)));
        r->fill(knob.outline(2.5f), rgb(255, 255, 255, 0.9f));
        atlas.add("stick_knob", std::move(r));
    }
}

}  // namespace sprites
