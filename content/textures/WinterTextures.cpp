// Surfaces of the winter forest: snow, lake ice, the pines, snow-capped rocks, the cabin's log
// walls and its lit window.
#include <cmath>

#include "content/textures/TextureArt.h"
#include "content/textures/TileNoise.h"
#include "content/textures/Tone.h"

namespace textures {

Image paintWinterSnow(int w, int h) {
    TileNoise n(211);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Wind-packed snow: broad soft undulations, ripples combed by the wind, and crystals
        // catching the light here and there.
        float g = 0.7f + 0.12f * (n.fbm(uv, 4, 4) - 0.5f);
        const float ripple = n.fbm(uv + 0.05f * glm::vec2(n.fbm(uv, 3, 2)), glm::ivec2(5, 24), 2);
        g += 0.06f * (ripple - 0.5f);
        g += 0.04f * (n.value(uv, 160) - 0.5f);
        const TileNoise::Cell grain = n.cells(uv, 120);
        if (grain.id > 0.93f) g += 0.18f * (1.0f - glm::smoothstep(0.04f, 0.12f, grain.nearest));
        // Shadowed hollows take the blue of the sky.
        const float hollow = glm::smoothstep(0.35f, 0.6f, 1.0f - n.fbm(uv, 6, 3));
        glm::vec3 c(g, g, g * 1.02f);
        c = glm::mix(c, c * glm::vec3(0.86f, 0.92f, 1.06f), hollow * 0.6f);
        return opaque(c);
    });
    return img;
}

Image paintWinterIce(int w, int h) {
    TileNoise n(223);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Black clear ice with milky frozen bubbles, frost blown over it in drifts, and cracks.
        const float frost = glm::smoothstep(0.45f, 0.75f, n.fbm(uv + glm::vec2(0.3f, 0.7f), 3, 5));
        glm::vec3 c = glm::vec3(0.34f, 0.42f, 0.5f) * (0.85f + 0.3f * n.fbm(uv, 8, 3));
        const TileNoise::Cell bubble = n.cells(uv, 60);
        if (bubble.id > 0.7f) c += glm::vec3(0.12f) * (1.0f - glm::smoothstep(0.05f, 0.2f, bubble.nearest));
        c = glm::mix(c, glm::vec3(0.78f, 0.82f, 0.86f) * (0.9f + 0.15f * n.value(uv, 96)), frost * 0.85f);
        const float crack = n.ridge(uv, 3, 4, 0.012f);
        const float fine =
            n.ridge(uv + glm::vec2(0.5f), 7, 3, 0.008f) * glm::smoothstep(0.4f, 0.7f, n.fbm(uv, 4, 2));
        c = glm::mix(c, glm::vec3(0.9f, 0.94f, 0.97f), std::max(crack * 0.7f, fine * 0.5f));
        return opaque(c);
    });
    return img;
}

namespace {

// The bark of a pine: rough vertical plates split by dark fissures, periodic across `lu`.
glm::vec3 bark(const TileNoise& n, float lu, float v) {
    const glm::vec2 p(lu, v);
    const float plates = n.fbm(p, glm::ivec2(6, 2), 3);
    const float fissure = n.ridge(p, glm::ivec2(5, 1), 2, 0.06f);
    float g = 0.45f + 0.3f * plates;
    g *= 1.0f - 0.6f * fissure;
    g *= 0.85f + 0.3f * n.value(p, glm::ivec2(24, 48));
    return glm::vec3(0.62f, 0.48f, 0.38f) * g * 1.3f;
}

// Needles in clumps: dark green with lighter tips.
glm::vec3 needles(const TileNoise& n, float lu, float v) {
    const glm::vec2 p(lu, v);
    const float clump = n.fbm(p, glm::ivec2(10, 6), 3);
    const float strand = n.value(p, glm::ivec2(90, 30));
    const float g = 0.35f + 0.35f * clump + 0.2f * strand;
    return glm::vec3(0.32f, 0.5f, 0.38f) * g * 1.2f;
}

}  // namespace

Image paintWinterPineAtlas(int w, int h) {
    TileNoise n(227);
    Image img(w, h);
    img.paint([&](float u, float v) {
        if (u < 0.25f) return opaque(bark(n, u / 0.25f, v));
        if (u < 0.5f) return opaque(needles(n, (u - 0.25f) / 0.25f, v));
        // Snow lying on the branches: v runs from the top of a tier (0) to its drooping rim
        // (1), where the green shows through more and more between the clumps of snow.
        const float lu = (u - 0.5f) / 0.5f;
        const glm::vec2 p(lu, v);
        const float clumps = n.fbm(p, glm::ivec2(16, 6), 4);
        const float cover = glm::smoothstep(0.2f + 0.55f * v, 0.3f + 0.55f * v, clumps + 0.25f);
        const glm::vec3 snow =
            glm::vec3(0.84f, 0.86f, 0.9f) * (0.9f + 0.15f * n.value(p, glm::ivec2(64, 32)));
        return opaque(glm::mix(needles(n, lu, v) * 0.8f, snow, cover));
    });
    return img;
}

Image paintWinterRockSnow(int w, int h) {
    TileNoise n(229);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Granite flecked and stained with lichen; snow lies on the top (small v) of a stone.
        float g = 0.42f + 0.25f * n.fbm(uv, 6, 5);
        const TileNoise::Cell fleck = n.cells(uv, 48);
        g += 0.08f * (fleck.id - 0.5f);
        const float crack = n.ridge(uv, 4, 3, 0.03f);
        g *= 1.0f - 0.5f * crack;
        glm::vec3 c = glm::vec3(0.5f, 0.5f, 0.52f) * g * 1.3f;
        const float lichen = glm::smoothstep(0.6f, 0.75f, n.fbm(uv + glm::vec2(0.2f), 5, 3));
        c = glm::mix(c, glm::vec3(0.42f, 0.46f, 0.34f), lichen * 0.5f);
        const float edge = 0.32f + 0.12f * (n.fbm(glm::vec2(u, 0.5f), glm::ivec2(8, 1), 3) - 0.5f);
        const float snow = 1.0f - glm::smoothstep(edge - 0.04f, edge + 0.04f, v);
        const glm::vec3 white = glm::vec3(0.86f, 0.88f, 0.92f) * (0.9f + 0.12f * n.value(uv, 64));
        return opaque(glm::mix(c, white, snow));
    });
    return img;
}

Image paintWinterLogWall(int w, int h) {
    TileNoise n(233);
    constexpr int kLogs = 4;
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Round logs laid one on another, lit from above, with pale chinking between them.
        const float row = v * kLogs;
        const int log = int(row);
        const float across = row - float(log);  // 0 at a log's top, 1 at its bottom
        const float round = std::sin(across * 3.14159f);
        const float shade = 0.55f + 0.45f * std::sqrt(std::max(round, 0.0f)) - 0.2f * across;
        const float grain = n.fbm(glm::vec2(u, v), glm::ivec2(3, 40), 3);
        const float knot = glm::smoothstep(0.8f, 0.9f, n.fbm(uv + glm::vec2(n.hash(log, 0, 3)), 6, 2));
        glm::vec3 wood = glm::vec3(0.58f, 0.42f, 0.3f) * (0.75f + 0.4f * grain) * shade;
        wood *= 0.9f + 0.2f * n.hash(log, 1, 7);
        wood *= 1.0f - 0.4f * knot;
        const float chink = 1.0f - glm::smoothstep(0.0f, 0.06f, std::min(across, 1.0f - across));
        const glm::vec3 mortar = glm::vec3(0.62f, 0.6f, 0.56f) * (0.8f + 0.3f * n.value(uv, 128));
        return opaque(glm::mix(wood, mortar, chink) * 1.15f);
    });
    return img;
}

Image paintWinterCabinWindow(int w, int h) {
    TileNoise n(239);
    Image img(w, h);
    img.paint([&](float u, float v) {
        // Four panes of a warm room lit by a lamp low on the left, frost creeping in from the
        // corners, the wooden cross of the frame dark against it.
        const glm::vec2 p(u, v);
        const float glow = std::exp(-glm::dot(p - glm::vec2(0.3f, 0.62f), p - glm::vec2(0.3f, 0.62f)) * 5.0f);
        glm::vec3 c = glm::vec3(1.0f, 0.62f, 0.28f) * (0.35f + 0.75f * glow);
        const float curtain = band(u, 0.0f, 0.14f, 0.04f) + band(u, 0.86f, 1.0f, 0.04f);
        c = glm::mix(c, glm::vec3(0.55f, 0.2f, 0.1f) * (0.6f + 0.4f * std::sin(v * 50.0f)), curtain * 0.8f);
        const float corner = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
        const float frost = 1.0f - glm::smoothstep(0.02f, 0.14f, corner + 0.05f * n.fbm(p, 6, 3));
        c = glm::mix(c, glm::vec3(0.75f, 0.8f, 0.86f), frost * 0.7f);
        const float bar = std::min(std::abs(u - 0.5f), std::abs(v - 0.5f));
        const float frame = std::min(corner, bar);
        return opaque(glm::mix(glm::vec3(0.05f, 0.035f, 0.025f), c, glm::smoothstep(0.025f, 0.04f, frame)));
    });
    return img;
}

}  // namespace textures
