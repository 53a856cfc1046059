#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace textures {

/// Noise that repeats exactly once across the unit square, so that textures made of it tile.
/// Coordinates are texture coordinates (0-1); `period` is the number of lattice cells across.
class TileNoise {
public:
    explicit TileNoise(std::uint32_t seed) : seed_(seed) {}

    /// A random value in 0-1 for a lattice point (wrapped by `period`).
    float lattice(int x, int y, glm::ivec2 period) const;
    /// Smooth value noise in 0-1. A period per axis stretches it (streaks, grain) and still tiles.
    float value(glm::vec2 uv, glm::ivec2 period) const;
    float value(glm::vec2 uv, int period) const { return value(uv, glm::ivec2(period)); }
    /// Sum of `octaves` layers of value noise, each twice as fine and half as strong; 0-1.
    float fbm(glm::vec2 uv, glm::ivec2 period, int octaves, float gain = 0.5f) const;
    float fbm(glm::vec2 uv, int period, int octaves, float gain = 0.5f) const {
        return fbm(uv, glm::ivec2(period), octaves, gain);
    }
    /// Ridges: 1 along the zero line of a noise layer, falling off to 0 at `width`; for cracks.
    float ridge(glm::vec2 uv, glm::ivec2 period, int octaves, float width) const;
    float ridge(glm::vec2 uv, int period, int octaves, float width) const {
        return ridge(uv, glm::ivec2(period), octaves, width);
    }

    struct Cell {
        float nearest;  ///< distance to the nearest feature point, in cells
        float second;   ///< distance to the second nearest
        float id;       ///< 0-1, a random value for the nearest point's cell
    };
    /// Cellular noise: one random feature point per cell, distances measured with wrap-around.
    Cell cells(glm::vec2 uv, int period) const;

    /// A random number in 0-1 for any integer pair and a salt; stable across runs.
    float hash(int x, int y, int salt = 0) const;

private:
    std::uint32_t seed_;
};

}  // namespace textures
