// Surfaces of the factory yard: rusted steel, machine paint, the yard's slabs, catwalk grating,
// tank paint and the glowing crust of molten slag.
#include <cmath>

#include "content/textures/TextureArt.h"
#include "content/textures/TileNoise.h"
#include "content/textures/Tone.h"

namespace textures {

namespace {

// Rust over a base colour: `amount` 0-1 of the surface eaten, with a darker pitted core.
glm::vec3 rusted(const TileNoise& n, glm::vec2 uv, glm::vec3 base, float amount) {
    const float patch = n.fbm(uv + glm::vec2(0.37f, 0.11f), 6, 5);
    const float edge = 0.72f - 0.4f * amount;
    const float rust = glm::smoothstep(edge - 0.05f, edge + 0.05f, patch);
    const float deep = glm::smoothstep(edge + 0.08f, edge + 0.2f, patch);
    const glm::vec3 orange = glm::vec3(0.55f, 0.26f, 0.09f) * (0.75f + 0.5f * n.value(uv, 96));
    const glm::vec3 brown = glm::vec3(0.3f, 0.15f, 0.07f) * (0.8f + 0.4f * n.value(uv, 160));
    return glm::mix(glm::mix(base, orange, rust), brown, deep * 0.8f);
}

// Streaks running down the picture (v grows downwards), one column of noise stretched tall.
float streaks(const TileNoise& n, glm::vec2 uv, int across) {
    return n.fbm(uv, glm::ivec2(across, 2), 3);
}

}  // namespace

Image paintRustSteel(int w, int h) {
    TileNoise n(211);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        glm::vec3 c = glm::vec3(0.42f, 0.44f, 0.46f) * (0.8f + 0.4f * n.fbm(uv, 5, 4));
        c = rusted(n, uv, c, 0.55f);
        // Rust washed down by rain and condensate.
        const float run = glm::smoothstep(0.55f, 0.8f, streaks(n, uv, 28));
        c = glm::mix(c, glm::vec3(0.4f, 0.19f, 0.07f), run * 0.5f);
        c *= 0.9f + 0.2f * n.value(uv, 256);
        return opaque(c);
    });
    return img;
}

Image paintMachinePaint(int w, int h) {
    TileNoise n(223);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Faded machine green over grey primer, chipped at random and grimy in streaks.
        glm::vec3 c = glm::vec3(0.28f, 0.42f, 0.36f) * (0.85f + 0.3f * n.fbm(uv, 4, 4));
        const float chip = glm::smoothstep(0.66f, 0.7f, n.fbm(uv + glm::vec2(0.2f, 0.7f), 20, 3));
        c = glm::mix(c, glm::vec3(0.5f, 0.5f, 0.48f), chip * 0.7f);
        c = rusted(n, uv, c, 0.25f);
        const float grime = streaks(n, uv + glm::vec2(0.5f, 0.0f), 16);
        c *= 0.75f + 0.35f * grime;
        // Panel seams twice across the tile.
        const float seam = std::min(toGrid(u * 2.0f), toGrid(v * 2.0f));
        c *= glm::mix(0.35f, 1.0f, glm::smoothstep(0.003f, 0.008f, seam));
        return opaque(c);
    });
    return img;
}

Image paintYardConcrete(int w, int h) {
    TileNoise n(227);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Two by two cast slabs per tile, each its own tone, with broken joints.
        const int sx = int(u * 2.0f), sy = int(v * 2.0f);
        float g = 0.5f + 0.12f * (n.hash(sx, sy, 3) - 0.5f);
        g *= 0.8f + 0.4f * n.fbm(uv, 6, 5);
        g += 0.05f * (n.value(uv, 220) - 0.5f);
        glm::vec3 c(g, g * 0.97f, g * 0.92f);
        // Oil and soot soaked into it, rust where scrap lay.
        const float oil = glm::smoothstep(0.6f, 0.72f, n.fbm(uv + glm::vec2(0.4f, 0.2f), 3, 4));
        c *= 1.0f - 0.6f * oil;
        const float rust = glm::smoothstep(0.66f, 0.76f, n.fbm(uv + glm::vec2(0.8f, 0.5f), 5, 4));
        c = glm::mix(c, glm::vec3(0.42f, 0.22f, 0.1f) * g * 1.4f, rust * 0.6f);
        const float crack = n.ridge(uv, 4, 4, 0.015f) * glm::smoothstep(0.45f, 0.65f, n.fbm(uv, 3, 2));
        c *= 1.0f - 0.5f * crack;
        const float joint = std::min(toGrid(u * 2.0f), toGrid(v * 2.0f)) + 0.004f * n.value(uv, 64);
        c *= glm::mix(0.3f, 1.0f, glm::smoothstep(0.003f, 0.009f, joint));
        return opaque(c);
    });
    return img;
}

Image paintGrating(int w, int h) {
    TileNoise n(229);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Bearing bars along u, cross rods along v; the dark below shows between them.
        const float bar = toGrid(u * 8.0f), rod = toGrid(v * 4.0f);
        const float metal =
            std::max(1.0f - glm::smoothstep(0.08f, 0.12f, bar), 1.0f - glm::smoothstep(0.04f, 0.07f, rod));
        glm::vec3 steel = glm::vec3(0.5f, 0.48f, 0.46f) * (0.8f + 0.4f * n.fbm(uv, 4, 3));
        steel = rusted(n, uv, steel, 0.4f);
        const glm::vec3 below = glm::vec3(0.06f, 0.055f, 0.05f);
        return opaque(glm::mix(below, steel, metal));
    });
    return img;
}

Image paintTankPaint(int w, int h) {
    TileNoise n(233);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        glm::vec3 c = glm::vec3(0.62f, 0.61f, 0.57f) * (0.85f + 0.3f * n.fbm(uv, 3, 4));
        // Long rust tears from the welds down the shell.
        const float tears = glm::smoothstep(0.58f, 0.78f, streaks(n, uv, 36));
        c = glm::mix(c, glm::vec3(0.45f, 0.22f, 0.09f), tears * 0.7f);
        c = rusted(n, uv, c, 0.15f);
        // Weld seams of the plate courses.
        const float seam = std::min(toGrid(v * 3.0f), toGrid(u * 4.0f + (int(v * 3.0f) % 2) * 0.5f));
        c *= glm::mix(0.55f, 1.0f, glm::smoothstep(0.004f, 0.01f, seam));
        return opaque(c);
    });
    return img;
}

Image paintMoltenCrust(int w, int h) {
    TileNoise n(239);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Plates of dark crust floating on the melt; it glows through the cracks between them and
        // wells up where the crust has broken open.
        const TileNoise::Cell plate = n.cells(uv, 8);
        const float gap = plate.second - plate.nearest;
        const float open = glm::smoothstep(0.55f, 0.75f, n.fbm(uv + glm::vec2(0.3f, 0.8f), 3, 4));
        const float crack = 1.0f - glm::smoothstep(0.03f, 0.2f + 0.1f * n.value(uv, 24), gap);
        const float hot = std::max(crack, open);
        const glm::vec3 crust = glm::vec3(0.16f, 0.045f, 0.02f) * (0.5f + 0.9f * n.fbm(uv, 16, 3));
        const glm::vec3 melt =
            glm::mix(glm::vec3(0.95f, 0.3f, 0.04f), glm::vec3(1.0f, 0.72f, 0.25f), hot * hot * hot);
        return opaque(glm::mix(crust, melt, hot));
    });
    return img;
}

}  // namespace textures
