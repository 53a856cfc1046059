/*
 * Holds a float picture with premultiplied colours and composites shapes into it. fill() samples
 * the shape's signed distance at pixel centres, turns it into coverage and blends the paint over
 * what is there, so the order of calls decides what lies on top. pixel() and rgba8() undo the
 * premultiplication, while blit() and extrude() copy stored pixels as they are.
 */
#include "content/sprites/Raster.h"

#include <algorithm>
#include <cmath>

namespace sprites {

Raster::Raster(int width, int height, float designWidth)
    : width_(width),
      height_(height),
      unitsPerPixel_(designWidth / static_cast<float>(width)),
      px_(static_cast<size_t>(width) * static_cast<size_t>(height), Colour(0.f)) {}

void Raster::fill(const Shape& shape, const Paint& paint, float opacity, float softness) {
    float edge = std::max(unitsPerPixel_, softness);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            P p((x + 0.5f) * unitsPerPixel_, (y + 0.5f) * unitsPerPixel_);
            float d = shape(p);
            // On the outline d is 0 and coverage one half; it reaches 1 at edge / 2 inside and 0
            // at edge / 2 outside. With 128 pixels for 100 units and no softness that ramp is 0.78
            // units wide.
            float cover = std::clamp(0.5f - d / edge, 0.f, 1.f);
            if (cover <= 0.f) continue;
            Colour c = paint.at(p);
            float a = c.a * cover * opacity;
            Colour& dst = px_[static_cast<size_t>(y) * width_ + x];
            dst = Colour(c.r * a, c.g * a, c.b * a, a) + dst * (1.f - a);
        }
    }
}

void Raster::fillRimmed(const Shape& shape, const Paint& paint, float rim, Colour rimColour) {
    fill(shape.grow(rim), rimColour);
    fill(shape, paint);
}

Colour Raster::pixel(int x, int y) const {
    const Colour& c = px_[static_cast<size_t>(y) * width_ + x];
    // Guards the division for untouched pixels.
    if (c.a <= 0.f) return Colour(0.f);
    return Colour(c.r / c.a, c.g / c.a, c.b / c.a, c.a);
}

void Raster::blit(const Raster& src, int x, int y) {
    for (int sy = 0; sy < src.height_; ++sy)
        for (int sx = 0; sx < src.width_; ++sx) {
            int dx = x + sx, dy = y + sy;
            if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
            // Replaces the target pixel without blending, so whatever was there is lost.
            px_[static_cast<size_t>(dy) * width_ + dx] = src.px_[static_cast<size_t>(sy) * src.width_ + sx];
        }
}

void Raster::extrude(int x, int y, int w, int h, int pad) {
    auto at = [&](int px, int py) -> Colour& { return px_[static_cast<size_t>(py) * width_ + px]; };
    for (int py = y - pad; py < y + h + pad; ++py)
        for (int px = x - pad; px < x + w + pad; ++px) {
            if (px < 0 || py < 0 || px >= width_ || py >= height_) continue;
            // The area itself is left alone, as it is the source: with x = 10, w = 4 and pad = 2,
            // column 8 copies column 10 and column 15 copies 13. The area needs at least one
            // pixel, or the clamp range is reversed.
            if (px >= x && px < x + w && py >= y && py < y + h) continue;
            at(px, py) = at(std::clamp(px, x, x + w - 1), std::clamp(py, y, y + h - 1));
        }
}

std::vector<std::uint8_t> Raster::rgba8() const {
    std::vector<std::uint8_t> out(px_.size() * 4);
    auto byte = [](float v) {
        // Rounds to the nearest level, so 0.5 becomes 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    for (size_t i = 0; i < px_.size(); ++i) {
        Colour c = pixel(static_cast<int>(i % width_), static_cast<int>(i / width_));
        out[i * 4 + 0] = byte(c.r);
        out[i * 4 + 1] = byte(c.g);
        out[i * 4 + 2] = byte(c.b);
        out[i * 4 + 3] = byte(c.a);
    }
    return out;
}

}  // namespace sprites
