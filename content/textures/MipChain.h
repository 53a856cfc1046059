#pragma once

#include <cstdint>
#include <vector>

namespace textures {

/// One level of 8-bit RGBA rows, top row first.
struct Rgba8Level {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

/// The picture and every level below it down to 1x1, each the rounded mean of the 2x2 pixels
/// above it (halving rounds down, so an odd last row or column is left out).
std::vector<Rgba8Level> mipChain(Rgba8Level top);

}  // namespace textures
