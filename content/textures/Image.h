#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace textures {

/// A linear RGBA picture that tiles: every read wraps around its edges, so what is painted across
/// one edge comes back in at the other.
class Image {
public:
    Image(int width, int height, glm::vec4 fill = glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));

    int width() const { return width_; }
    int height() const { return height_; }

    glm::vec4& at(int x, int y);
    const glm::vec4& at(int x, int y) const;
    /// Bilinear read at texture coordinates (0-1 spans the picture), wrapping.
    glm::vec4 sample(glm::vec2 uv) const;

    /// Calls `f(u, v)` for every pixel centre and stores what it returns.
    template <typename F>
    void paint(F&& f) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                at(x, y) = f((float(x) + 0.5f) / float(width_), (float(y) + 0.5f) / float(height_));
    }

    /// Copies `src` into this picture with its top-left corner at pixel (x, y).
    void blit(const Image& src, int x, int y);
    /// 8-bit RGBA rows, top row first, values clamped to 0-1.
    std::vector<std::uint8_t> rgba8() const;

private:
    int wrapX(int x) const;
    int wrapY(int y) const;

    int width_, height_;
    std::vector<glm::vec4> px_;
};

}  // namespace textures
