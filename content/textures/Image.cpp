/*
 * Stores a picture as one row-major run of float pixels and turns it into bytes at the end. Reads
 * and writes go through at(), which wraps both coordinates, so painting, sampling and blitting may
 * run past an edge.
 */
#include "content/textures/Image.h"

#include <algorithm>
#include <cmath>

namespace textures {

Image::Image(int width, int height, glm::vec4 fill)
    : width_(width), height_(height), px_(static_cast<size_t>(width * height), fill) {}

// The % operator keeps the sign of x, so the width is added back: at width 4, -1 becomes 3.
int Image::wrapX(int x) const {
    x %= width_;
    return x < 0 ? x + width_ : x;
}

int Image::wrapY(int y) const {
    y %= height_;
    return y < 0 ? y + height_ : y;
}

glm::vec4& Image::at(int x, int y) {
    return px_[static_cast<size_t>(wrapY(y) * width_ + wrapX(x))];
}

const glm::vec4& Image::at(int x, int y) const {
    return px_[static_cast<size_t>(wrapY(y) * width_ + wrapX(x))];
}

// Pixel centres lie at half steps, hence the 0.5: at u = 0 and width 4, fx is -0.5, which blends
// columns 3 and 0 equally. Truncating instead of floor would break this.
glm::vec4 Image::sample(glm::vec2 uv) const {
    const float fx = uv.x * float(width_) - 0.5f, fy = uv.y * float(height_) - 0.5f;
    const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    const float tx = fx - float(x0), ty = fy - float(y0);
    const glm::vec4 top = glm::mix(at(x0, y0), at(x0 + 1, y0), tx);
    const glm::vec4 bottom = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx);
    return glm::mix(top, bottom, ty);
}

void Image::blit(const Image& src, int x, int y) {
    for (int j = 0; j < src.height(); ++j)
        for (int i = 0; i < src.width(); ++i) at(x + i, y + j) = src.at(i, j);
}

std::vector<std::uint8_t> Image::rgba8() const {
    std::vector<std::uint8_t> out;
    out.reserve(px_.size() * 4);
    for (const glm::vec4& p : px_)
        for (int c = 0; c < 4; ++c)
            out.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(p[c], 0.0f, 1.0f) * 255.0f)));
    return out;
}

}  // namespace textures
