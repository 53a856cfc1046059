// Surfaces of the quarry: blasted rock in strata, crushed gravel, and the flames of its fires.
#include <cmath>

#include "content/textures/TextureArt.h"
#include "content/textures/TileNoise.h"
#include "content/textures/Tone.h"

namespace textures {

Image paintQuarryRock(int w, int h) {
    TileNoise n(151);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Beds of stone along u, each its own shade and thickness, their boundaries wavering.
        const float wave = 0.06f * (n.fbm(glm::vec2(u, v), glm::ivec2(3, 2), 3) - 0.5f);
        const float bed = (v + wave) * 6.0f + 0.35f * std::sin((v + wave) * 6.2831853f * 2.0f);
        const int layer = int(std::floor(bed));
        const float shade = 0.72f + 0.4f * n.hash(((layer % 6) + 6) % 6, 0, 5);
        float g = 0.55f * shade * (0.7f + 0.55f * n.fbm(uv, glm::ivec2(8, 6), 5));
        // Blasted into angular blocks, each face tilted to the light its own way.
        const glm::vec2 warp = uv + 0.03f * glm::vec2(n.fbm(uv, 5, 2), n.fbm(uv + 0.3f, 5, 2));
        const TileNoise::Cell block = n.cells(warp, 9);
        g *= 0.86f + 0.24f * block.id;
        g *= 0.85f + 0.3f * n.value(uv, 160);
        const float edge = 1.0f - glm::smoothstep(0.0f, 0.03f, block.second - block.nearest);
        g *= 1.0f - 0.3f * edge * glm::smoothstep(0.35f, 0.6f, n.fbm(uv, 6, 2));
        // Seams between the beds, open in places and closed in others.
        const float seam = 1.0f - glm::smoothstep(0.0f, 0.05f, toGrid(bed));
        g *= 1.0f - 0.5f * seam * glm::smoothstep(0.3f, 0.6f, n.fbm(uv, glm::ivec2(10, 2), 3));
        // Drill traces from blasting: faint vertical grooves.
        g *= 0.93f + 0.07f * std::sin(u * 6.2831853f * 18.0f + 3.0f * n.value(uv, 4));
        glm::vec3 c = glm::vec3(g, g * 0.99f, g * 1.02f);
        // Iron stain washed down the face from some beds.
        const float stain = glm::smoothstep(0.6f, 0.8f, n.fbm(glm::vec2(u, v), glm::ivec2(16, 3), 3));
        c = glm::mix(c, glm::vec3(0.5f, 0.36f, 0.25f) * g * 1.6f, stain * 0.5f);
        return opaque(c);
    });
    return img;
}

Image paintQuarryGravel(int w, int h) {
    TileNoise n(157);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Loose crushed stone in two sizes, each piece its own tone and rounded to the light,
        // the gaps between them in shadow.
        const glm::vec2 jitter = 0.004f * glm::vec2(n.value(uv, 64), n.value(uv + 0.5f, 64));
        const TileNoise::Cell big = n.cells(uv + jitter, 72),
                              small = n.cells(uv + glm::vec2(0.37f, 0.61f), 170);
        const bool onBig = big.id > 0.45f && big.nearest < 0.62f;
        const TileNoise::Cell& c = onBig ? big : small;
        const float gap = glm::smoothstep(0.0f, onBig ? 0.18f : 0.22f, c.second - c.nearest);
        float g = 0.3f + 0.55f * c.id;
        g *= 0.55f + 0.45f * (1.0f - c.nearest * c.nearest);
        g *= glm::mix(0.3f, 1.0f, gap);
        // Dust lying in patches, and darker ground where water stood.
        const float dust = glm::smoothstep(0.45f, 0.8f, n.fbm(uv, 4, 4));
        g = glm::mix(g, 0.55f * (0.85f + 0.3f * n.value(uv, 128)), dust * 0.55f);
        g *= 0.8f + 0.4f * n.fbm(uv + glm::vec2(0.2f, 0.7f), 3, 3);
        const float tint = n.fbm(uv + glm::vec2(0.5f), 3, 3);
        return opaque(glm::vec3(g * (0.98f + 0.06f * tint), g * 0.97f, g * (0.95f - 0.04f * tint)));
    });
    return img;
}

Image paintFlame(int w, int h) {
    TileNoise n(163);
    Image img(w, h);
    img.paint([&](float u, float v) {
        // The card's foot at the bottom of the picture (v = 1): a hot core there, tongues licking
        // up and thinning out, dark all round so that nothing shows past the flame's edge.
        const float up = 1.0f - v;
        const float lick = n.fbm(glm::vec2(u, v * 0.6f), glm::ivec2(5, 2), 4);
        const float width = 0.42f * (1.0f - up) + 0.08f + 0.18f * (lick - 0.5f);
        const float across = std::abs(u - 0.5f) / std::max(width, 0.02f);
        float heat =
            (1.0f - glm::smoothstep(0.55f, 1.0f, across)) * (1.0f - glm::smoothstep(0.55f, 0.98f, up));
        heat *= 0.7f + 0.5f * n.fbm(glm::vec2(u, v), glm::ivec2(6, 3), 3);
        heat *= glm::smoothstep(0.0f, 0.08f, up);
        heat = glm::clamp(heat, 0.0f, 1.0f);
        const glm::vec3 deep(0.9f, 0.22f, 0.03f), mid(1.0f, 0.55f, 0.12f), core(1.0f, 0.9f, 0.6f);
        glm::vec3 c = glm::mix(deep, mid, glm::smoothstep(0.2f, 0.6f, heat));
        c = glm::mix(c, core, glm::smoothstep(0.7f, 1.0f, heat));
        return opaque(c * heat);
    });
    return img;
}

}  // namespace textures
