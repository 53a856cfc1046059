// Surfaces of the hedge maze: clipped foliage, the gravel of its paths and its old boundary wall.
#include <cmath>

#include "content/textures/TextureArt.h"
#include "content/textures/TileNoise.h"
#include "content/textures/Tone.h"

namespace textures {

Image paintHedge(int w, int h) {
    TileNoise n(211);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Two layers of small leaves over each other; where both part, the dark inside shows.
        const TileNoise::Cell front = n.cells(uv, 52);
        const TileNoise::Cell behind = n.cells(uv + glm::vec2(0.37f, 0.61f), 36);
        // Clumps stand out and hollows sink back, on two scales.
        const float clump = glm::smoothstep(0.3f, 0.72f, n.fbm(uv, 6, 4));
        const float gap = 0.35f - 0.25f * clump;
        const bool onFront = front.nearest < gap + 0.2f * n.hash(int(front.id * 9973.0f), 1, 2);
        const TileNoise::Cell& leaf = onFront ? front : behind;
        glm::vec3 c = glm::mix(glm::vec3(0.16f, 0.3f, 0.1f), glm::vec3(0.34f, 0.5f, 0.17f), leaf.id);
        // Some leaves yellowed or browned, in patches.
        const float dead = glm::smoothstep(0.6f, 0.78f, n.fbm(uv + glm::vec2(0.5f, 0.2f), 6, 3)) *
                           glm::step(0.55f, n.hash(int(leaf.id * 7919.0f), 3, 5));
        c = glm::mix(c, glm::vec3(0.5f, 0.42f, 0.18f), dead * 0.75f);
        // Each leaf catches the light at its middle and darkens to its rim.
        c *= 1.15f - 0.9f * leaf.nearest;
        c *= glm::mix(0.45f, 1.0f, glm::smoothstep(0.0f, 0.08f, leaf.second - leaf.nearest));
        // The back layer lies in shadow, deepest in the hollows.
        if (!onFront) c *= 0.35f + 0.35f * clump;
        c *= 0.55f + 0.6f * clump;
        return opaque(c * 1.55f);
    });
    return img;
}

Image paintGravel(int w, int h) {
    TileNoise n(223);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Pea gravel in trodden soil, thinning to bare earth and moss where few walk.
        const TileNoise::Cell stone = n.cells(uv, 70);
        const TileNoise::Cell grit = n.cells(uv + glm::vec2(0.13f, 0.71f), 150);
        const float bare = glm::smoothstep(0.45f, 0.7f, n.fbm(uv, 4, 4));
        const float pebble = glm::smoothstep(0.05f, 0.13f, stone.second - stone.nearest) *
                             (1.0f - bare * glm::step(stone.id, 0.7f));
        glm::vec3 soil = glm::vec3(0.36f, 0.3f, 0.22f) * (0.75f + 0.4f * n.fbm(uv, 16, 3));
        soil *= 0.85f + 0.3f * glm::smoothstep(0.0f, 0.1f, grit.second - grit.nearest);
        const float tone = 0.55f + 0.45f * stone.id;
        glm::vec3 stoneColour =
            glm::mix(glm::vec3(0.55f, 0.53f, 0.5f), glm::vec3(0.66f, 0.6f, 0.5f), stone.id) * tone;
        stoneColour *= 1.0f - 0.35f * stone.nearest;  // rounded: darker towards the rim
        glm::vec3 c = glm::mix(soil, stoneColour, pebble);
        const float moss = glm::smoothstep(0.6f, 0.78f, n.fbm(uv + glm::vec2(0.3f, 0.9f), 3, 5));
        c = glm::mix(c, glm::vec3(0.2f, 0.34f, 0.14f) * (0.7f + 0.5f * n.value(uv, 90)), moss * 0.85f);
        // Fallen leaves from the hedges.
        const TileNoise::Cell leaf = n.cells(uv + glm::vec2(0.55f, 0.05f), 24);
        if (leaf.id > 0.82f && leaf.nearest < 0.22f)
            c = glm::mix(c, glm::vec3(0.42f, 0.3f, 0.12f), 0.8f * (1.0f - leaf.nearest / 0.22f));
        return opaque(c * 1.2f);
    });
    return img;
}

Image paintWallStained(int w, int h) {
    TileNoise n(227);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Shuttered concrete (v runs down the wall), its board marks across, stained black-green
        // where rain runs off the coping and rising damp at the foot.
        float g = 0.56f * (0.82f + 0.36f * n.fbm(uv, 4, 5));
        g *= 0.97f + 0.03f * std::sin(v * 6.2831853f * 10.0f + 2.0f * n.value(uv, glm::ivec2(8, 2)));
        const TileNoise::Cell pit = n.cells(uv, 40);
        if (pit.id > 0.75f) g *= glm::mix(0.6f, 1.0f, glm::smoothstep(0.03f, 0.09f, pit.nearest));
        glm::vec3 c(g, g * 0.99f, g * 0.95f);
        const float streak = n.fbm(glm::vec2(u, v * 0.25f), glm::ivec2(24, 1), 3);
        const float runoff = glm::smoothstep(0.45f, 0.7f, streak) * (1.0f - glm::smoothstep(0.1f, 0.8f, v));
        const float damp = glm::smoothstep(0.6f, 0.95f, v + 0.15f * n.fbm(uv, glm::ivec2(8, 2), 3));
        const glm::vec3 algae(0.12f, 0.17f, 0.09f);
        c = glm::mix(c, algae, std::min(1.0f, runoff * 0.85f + damp * 0.7f));
        return opaque(c * 1.1f);
    });
    return img;
}

}  // namespace textures
