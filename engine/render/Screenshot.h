#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

/// An RGBA image, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    /// RGBA of one pixel (x right, y down), zeros outside.
    std::uint32_t at(int x, int y) const;
};

namespace screenshot {
/// Reads the current framebuffer (what the frame drew before it is shown).
Image capture(int width, int height);
/// Writes a PNG, or says why it could not (an unwritable folder, no space).
Status writePng(const std::string& path, const Image& image);
}  // namespace screenshot

}  // namespace engine
