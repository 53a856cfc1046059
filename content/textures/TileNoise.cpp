/*
 * Derives tileable noise from one integer hash. The lattice wraps each point by the period before
 * hashing it, value blends four lattice points, fbm layers value, and ridge folds an fbm result
 * around its middle, while cells hashes wrapped cells directly. The seed is the only state, so
 * equal inputs give equal results in whatever order calls are made.
 */
#include "content/textures/TileNoise.h"

#include <cmath>

namespace textures {
namespace {

int wrap(int v, int period) {
    // The remainder keeps the sign of v: -1 with period 4 gives -1, which is lifted to 3. period
    // must be above zero.
    v %= period;
    return v < 0 ? v + period : v;
}

float smooth(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

}  // namespace

float TileNoise::hash(int x, int y, int salt) const {
    std::uint32_t h = seed_ * 0x9E3779B1u;
    h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
    h ^= static_cast<std::uint32_t>(salt) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return float(h >> 8) / float(1u << 24);
}

float TileNoise::lattice(int x, int y, glm::ivec2 period) const {
    // The period doubles as the salt, so fbm's octaves differ at the same point: (4, 4) gives 528,
    // (8, 8) gives 1056.
    return hash(wrap(x, period.x), wrap(y, period.y), period.x * 131 + period.y);
}

float TileNoise::value(glm::vec2 uv, glm::ivec2 period) const {
    const glm::vec2 p = uv * glm::vec2(period);
    const int x0 = int(std::floor(p.x)), y0 = int(std::floor(p.y));
    const float tx = smooth(p.x - float(x0)), ty = smooth(p.y - float(y0));
    const float a = lattice(x0, y0, period), b = lattice(x0 + 1, y0, period);
    const float c = lattice(x0, y0 + 1, period), d = lattice(x0 + 1, y0 + 1, period);
    return glm::mix(glm::mix(a, b, tx), glm::mix(c, d, tx), ty);
}

float TileNoise::fbm(glm::vec2 uv, glm::ivec2 period, int octaves, float gain) const {
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Doubling keeps a whole number of cells across the tile, so each octave still repeats at
        // its edge.
        sum += value(uv, period * (1 << i)) * amplitude;
        total += amplitude;
        amplitude *= gain;
    }
    return sum / total;
}

float TileNoise::ridge(glm::vec2 uv, glm::ivec2 period, int octaves, float width) const {
    const float n = fbm(uv, period, octaves) * 2.0f - 1.0f;
    return glm::clamp(1.0f - std::abs(n) / width, 0.0f, 1.0f);
}

TileNoise::Cell TileNoise::cells(glm::vec2 uv, int period) const {
    const glm::vec2 p = uv * float(period);
    const int cx = int(std::floor(p.x)), cy = int(std::floor(p.y));
    Cell best{1e9f, 1e9f, 0.0f};
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int x = cx + dx, y = cy + dy;
            const int wx = wrap(x, period), wy = wrap(y, period);
            // The hash takes the wrapped cell but the position keeps the unwrapped one, so a
            // neighbour across the tile's edge lies at its true distance.
            const glm::vec2 feature(float(x) + hash(wx, wy, 1), float(y) + hash(wx, wy, 2));
            const float d = glm::length(feature - p);
            if (d < best.nearest) {
                best.second = best.nearest;
                best.nearest = d;
                best.id = hash(wx, wy, 3);
            } else if (d < best.second) {
                best.second = d;
            }
        }
    }
    return best;
}

}  // namespace textures
