#pragma once

#include <cstdint>
#include <vector>

#include "content/sprites/Paint.h"
#include "content/sprites/Shape.h"

namespace sprites {

/// An RGBA picture that shapes are painted into. Shapes are given in design units: the
/// picture spans `designWidth` units across, whatever its size in pixels, so one drawing
/// renders at any resolution.
class Raster {
public:
    Raster(int width, int height, float designWidth = 100.f);

    int width() const { return width_; }
    int height() const { return height_; }
    float unitsPerPixel() const { return unitsPerPixel_; }

    /// Paints the inside of `shape`, anti-aliased over one pixel, or over `softness` design
    /// units for a glow.
    void fill(const Shape& shape, const Paint& paint, float opacity = 1.f, float softness = 0.f);
    /// Paints `shape` with a dark rim of `rim` design units around it; icons keep it so they
    /// read on light and dark backgrounds alike.
    void fillRimmed(const Shape& shape, const Paint& paint, float rim = 3.f,
                    Colour rimColour = rgb(0, 0, 0, 0.7f));

    /// Straight-alpha colour of a pixel.
    Colour pixel(int x, int y) const;
    /// Copies `src` into this picture with its top-left corner at (x, y).
    void blit(const Raster& src, int x, int y);
    /// Repeats the outermost pixels of the area (x, y, w, h) `pad` pixels outwards, so that
    /// filtering at the edge of a packed sprite never picks up its neighbour.
    void extrude(int x, int y, int w, int h, int pad);
    /// 8-bit straight-alpha RGBA rows, top row first.
    std::vector<std::uint8_t> rgba8() const;

private:
    int width_, height_;
    float unitsPerPixel_;
    std::vector<Colour> px_;  // premultiplied
};

}  // namespace sprites
