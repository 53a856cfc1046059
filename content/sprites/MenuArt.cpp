/*
 * Paints the pointing hand: a union of finger, palm, thumb and wrist is rimmed, shaded from top to
 * bottom and moved into the atlas as one icon.
 */
#include "content/sprites/SpriteArt.h"

namespace sprites {

namespace {

/// A hand pointing up with its index finger, the wrist at the bottom.
Shape pointingHand() {
    Shape index = Shape::capsule({44, 14}, {44, 52}, 8.f);
    Shape palm = Shape::box({54, 66}, {20, 17}, 9.f);
    Shape curled =
        Shape::circle({58, 50}, 7.5f) | Shape::circle({70, 53}, 7.f) | Shape::circle({80, 58}, 6.5f);
    Shape thumb = Shape::capsule({36, 70}, {26, 56}, 7.f);
    Shape wrist = Shape::box({56, 88}, {15, 7}, 2.f);
    return index | palm.smoothUnion(curled, 3.f) | thumb | wrist;
}

}  // namespace

void drawMenuArt(AtlasBuilder& atlas) {
    auto r = std::make_unique<Raster>(128, 128, 100.f);
    r->fillRimmed(pointingHand(), Paint::linear({50, 10}, {50, 90}, rgb(255, 240, 225), rgb(235, 200, 170)),
                  3.5f);
    // The cuff repeats the wrist box of pointingHand(), so it lands exactly on it; change both
    // together.
    r->fill(Shape::box({56, 88}, {15, 7}, 2.f), palette::diamond);
    atlas.add("hand_icon", std::move(r));
}

}  // namespace sprites
