// Surfaces of the street block: road, pavement, walls, windows, fences and street furniture.
#include <cmath>

#include "content/textures/TextureArt.h"
#include "content/textures/TileNoise.h"
#include "content/textures/Tone.h"

namespace textures {

Image paintAsphalt(int w, int h) {
    TileNoise n(11);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Stones of the aggregate, a few centimetres across on a 4 m tile.
        const TileNoise::Cell stone = n.cells(uv, 90);
        const float edge = glm::smoothstep(0.0f, 0.18f, stone.second - stone.nearest);
        float g = 0.42f + 0.22f * stone.id * edge - 0.08f * (1.0f - edge);
        g += 0.10f * (n.fbm(uv, 64, 3) - 0.5f);
        // Worn and patched areas; tar darker where the road was mended.
        const float wear = n.fbm(uv, 3, 4);
        g *= 0.82f + 0.36f * wear;
        const float patch = glm::smoothstep(0.64f, 0.67f, n.fbm(uv + glm::vec2(0.3f, 0.1f), 2, 3));
        g = glm::mix(g, 0.3f + 0.08f * n.value(uv, 128), patch * 0.45f);
        // Sparse cracks.
        const float crack = n.ridge(uv, 3, 4, 0.02f) * glm::smoothstep(0.5f, 0.7f, n.fbm(uv, 2, 2));
        g *= 1.0f - 0.45f * crack;
        return opaque(glm::vec3(g * 0.97f, g, g * 1.04f));
    });
    return img;
}

Image paintSidewalk(int w, int h) {
    TileNoise n(23);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Two by two slabs per tile, each a little different.
        const int sx = int(u * 2.0f), sy = int(v * 2.0f);
        const float slab = n.hash(sx, sy, 5);
        const float joint = std::min(toGrid(u * 2.0f), toGrid(v * 2.0f));
        float g = 0.50f + 0.10f * (slab - 0.5f);
        g *= 0.85f + 0.3f * n.fbm(uv, 8, 4);
        g += 0.06f * (n.value(uv, 200) - 0.5f);
        // Stains and chewing gum.
        g *= 1.0f - 0.35f * glm::smoothstep(0.6f, 0.75f, n.fbm(uv + glm::vec2(slab), 4, 3));
        const TileNoise::Cell spot = n.cells(uv, 40);
        if (spot.id > 0.8f) g *= 1.0f - 0.5f * (1.0f - glm::smoothstep(0.05f, 0.09f, spot.nearest));
        // Joints between slabs, dark and a little chipped.
        const float chip = 0.006f * n.value(uv, 64);
        g *= glm::mix(0.25f, 1.0f, glm::smoothstep(0.004f, 0.01f + chip, joint));
        return opaque(glm::vec3(g, g * 0.98f, g * 0.95f));
    });
    return img;
}

Image paintBrick(int w, int h) {
    TileNoise n(37);
    constexpr int kAcross = 8, kCourses = 26;
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        const float row = v * kCourses;
        const int course = int(row);
        const float shift = (course % 2) ? 0.5f : 0.0f;
        const float col = u * kAcross + shift;
        const int brick = int(std::floor(col));
        // Mortar joints: a fraction of the brick module, slightly uneven.
        const float fx = col - std::floor(col), fy = row - float(course);
        const float jx = std::min(fx, 1.0f - fx) * 4.0f, jy = std::min(fy, 1.0f - fy);
        const float joint = std::min(jx, jy) + 0.03f * (n.value(uv, 96) - 0.5f);
        const float inBrick = glm::smoothstep(0.06f, 0.11f, joint);

        const float pick = n.hash(brick % kAcross, course, 9);
        glm::vec3 colour = glm::mix(glm::vec3(0.62f, 0.27f, 0.18f), glm::vec3(0.55f, 0.34f, 0.24f), pick);
        if (n.hash(brick % kAcross, course, 10) > 0.85f) colour *= 0.62f;  // over-fired bricks
        colour *= 0.85f + 0.3f * n.fbm(uv, 32, 3);
        colour *= 0.9f + 0.2f * n.value(uv, 256);
        const glm::vec3 mortar = glm::vec3(0.46f, 0.44f, 0.41f) * (0.8f + 0.4f * n.value(uv, 128));
        glm::vec3 c = glm::mix(mortar, colour, inBrick);
        // Soot and rain streaks running down the wall.
        const float streak = n.fbm(glm::vec2(u, v), glm::ivec2(16, 4), 3);
        c *= 0.7f + 0.45f * streak;
        return opaque(c * 1.1f);
    });
    return img;
}

Image paintPlaster(int w, int h) {
    TileNoise n(41);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        float g = 0.55f * (0.85f + 0.3f * n.fbm(uv, 6, 5));
        g += 0.05f * (n.value(uv, 180) - 0.5f);
        // Damp running down from sills and gutters.
        const float damp = n.fbm(glm::vec2(u, v), glm::ivec2(12, 2), 3);
        g *= 1.0f - 0.35f * glm::smoothstep(0.5f, 0.8f, damp);
        const float crack = n.ridge(uv, 2, 4, 0.02f) * glm::smoothstep(0.55f, 0.7f, n.fbm(uv, 3, 2));
        g *= 1.0f - 0.5f * crack;
        return opaque(glm::vec3(g * 1.02f, g, g * 0.93f));
    });
    return img;
}

namespace {

// One lit window pane: what is behind the glass, seen from the street at night.
glm::vec3 litInterior(int kind, float x, float y, const TileNoise& n) {
    const glm::vec2 p(x, y);
    switch (kind) {
        case 0: {  // warm room behind half-drawn curtains
            const float curtain = 1.0f - band(x, 0.25f, 0.75f, 0.06f);
            const float folds = 0.75f + 0.25f * std::sin(x * 60.0f);
            glm::vec3 room = glm::vec3(1.0f, 0.66f, 0.32f) * (0.75f + 0.25f * (1.0f - y));
            glm::vec3 cloth = glm::vec3(0.55f, 0.22f, 0.10f) * folds;
            return glm::mix(room, cloth, curtain);
        }
        case 1: {  // blinds
            const float slat = 0.6f + 0.4f * glm::smoothstep(0.2f, 0.5f, std::abs(std::sin(y * 70.0f)));
            return glm::vec3(0.95f, 0.82f, 0.58f) * slat * (0.7f + 0.3f * x);
        }
        case 2: {  // a bare bulb and a wardrobe
            const float bulb =
                std::exp(-glm::dot(p - glm::vec2(0.6f, 0.2f), p - glm::vec2(0.6f, 0.2f)) * 18.0f);
            glm::vec3 c = glm::vec3(0.9f, 0.7f, 0.45f) * (0.35f + 0.8f * bulb);
            if (x > 0.08f && x < 0.38f && y > 0.3f) c *= 0.25f;
            return c;
        }
        case 3: {  // television glow
            const float flick = 0.8f + 0.2f * n.value(p, 4);
            return glm::vec3(0.35f, 0.55f, 1.0f) * flick * (0.45f + 0.4f * y);
        }
        case 4:  // dim red lampshade behind thick curtains
            return glm::vec3(0.55f, 0.16f, 0.06f) * (0.55f + 0.25f * std::sin(x * 40.0f));
        case 5: {  // fluorescent stairwell
            const float tube = band(y, 0.08f, 0.12f, 0.03f);
            return glm::vec3(0.72f, 0.85f, 0.75f) * (0.55f + 0.45f * tube) * (0.9f - 0.3f * y);
        }
        case 6: {  // someone standing at the window
            glm::vec3 c = glm::vec3(1.0f, 0.62f, 0.3f) * (0.8f + 0.2f * (1.0f - y));
            const float head = glm::length((p - glm::vec2(0.5f, 0.3f)) * glm::vec2(1.0f, 0.85f));
            const bool body =
                (head < 0.09f) || (y > 0.38f && std::abs(x - 0.5f) < 0.16f + 0.1f * (y - 0.38f));
            if (body) c *= 0.06f;
            return c;
        }
        default: {  // kitchen with a hanging lamp
            const float lamp =
                std::exp(-glm::dot(p - glm::vec2(0.5f, 0.15f), p - glm::vec2(0.5f, 0.15f)) * 30.0f);
            glm::vec3 c = glm::vec3(0.95f, 0.85f, 0.6f) * (0.45f + 0.7f * lamp);
            if (y > 0.7f) c *= 0.5f;  // the worktop
            return c;
        }
    }
}

}  // namespace

// One dark pane: glass reflecting the night, drawn curtains or blinds, or a broken pane.
glm::vec3 darkPane(int kind, float x, float y, const TileNoise& n) {
    const glm::vec2 p(x, y);
    const float sheen = band(x + y * 0.6f, 0.55f, 0.75f, 0.15f);
    switch (kind) {
        case 0:
            return glm::vec3(0.025f, 0.03f, 0.04f) + glm::vec3(0.05f, 0.055f, 0.07f) * sheen;
        case 1:  // curtains drawn, a glimmer at the gap
            return glm::vec3(0.03f, 0.022f, 0.02f) * (0.75f + 0.25f * std::sin(x * 50.0f)) +
                   glm::vec3(0.03f) * sheen;
        case 2:  // blinds down
            return glm::vec3(0.035f, 0.033f, 0.03f) * (0.7f + 0.3f * std::abs(std::sin(y * 70.0f))) +
                   glm::vec3(0.03f) * sheen;
        default: {  // broken: a black hole with jagged edges and cracks through what is left
            const float r = glm::length((p - glm::vec2(0.45f, 0.5f)) * glm::vec2(1.0f, 0.8f));
            const float jag = 0.28f + 0.08f * std::sin(std::atan2(p.y - 0.5f, p.x - 0.45f) * 7.0f);
            if (r < jag) return glm::vec3(0.004f);
            const float crack = n.ridge(p, 3, 2, 0.04f);
            return glm::vec3(0.03f, 0.035f, 0.045f) + glm::vec3(0.05f) * (sheen + crack);
        }
    }
}

Image paintWindows(int w, int h) {
    TileNoise n(53);
    constexpr int kCols = 4, kPaneRows = 3;
    // Rows of 128: two of lit rooms, one of dark panes, then the shop front across the bottom.
    const Image shop = paintShopFront(w, h / 4);
    Image img(w, h);
    img.paint([&](float u, float v) {
        if (v >= 0.75f) return shop.sample(glm::vec2(u, (v - 0.75f) * 4.0f));
        const int cx = int(u * kCols), cy = std::min(int(v * 4.0f), kPaneRows - 1);
        const float x = u * kCols - float(cx), y = v * 4.0f - float(cy);
        glm::vec3 c = cy < 2 ? litInterior(cy * kCols + cx, x, y, n) : darkPane(cx, x, y, n);
        c *= 0.92f + 0.08f * n.value(glm::vec2(u, v), 64);
        // The frame and the cross of the casement, dark against the light.
        const float frame = std::min(std::min(x, 1.0f - x), std::min(y, 1.0f - y));
        const float bars = std::min(std::abs(x - 0.5f), std::abs(y - 0.42f));
        if (frame < 0.05f || (bars < 0.02f && !(cy == 2 && cx == 3))) c = glm::vec3(0.012f, 0.01f, 0.008f);
        return opaque(c);
    });
    return img;
}

Image paintGlassDark(int w, int h) {
    TileNoise n(59);
    Image img(w, h);
    img.paint([&](float u, float v) {
        // A faint diagonal sheen and grime at the edges; the frame cross like the lit ones.
        const float sheen = band(u + v * 0.6f, 0.55f, 0.75f, 0.15f) * 0.35f;
        float g = 0.35f + sheen + 0.1f * n.fbm(glm::vec2(u, v), 4, 3);
        const float frame = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
        const float bars = std::min(std::abs(u - 0.5f), std::abs(v - 0.42f));
        if (frame < 0.05f || bars < 0.02f) g = 0.12f;
        return opaque(glm::vec3(g * 0.9f, g * 0.95f, g * 1.1f));
    });
    return img;
}

Image paintChainLink(int w, int h) {
    TileNoise n(61);
    constexpr float kDiamonds = 16.0f;
    Image img(w, h);
    img.paint([&](float u, float v) {
        const float a = toGrid((u + v) * kDiamonds), b = toGrid((u - v) * kDiamonds);
        const float wire =
            std::max(1.0f - glm::smoothstep(0.025f, 0.06f, a), 1.0f - glm::smoothstep(0.025f, 0.06f, b));
        const float rust = glm::smoothstep(0.55f, 0.75f, n.fbm(glm::vec2(u, v), 4, 3));
        const glm::vec3 c = glm::mix(glm::vec3(0.62f, 0.63f, 0.64f), glm::vec3(0.45f, 0.25f, 0.12f), rust);
        return glm::vec4(c * (0.8f + 0.2f * n.value(glm::vec2(u, v), 64)), wire);
    });
    return img;
}

Image paintStripesRed(int w, int h) {
    TileNoise n(67);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const float s = std::fmod(u * 4.0f + v * 4.0f, 1.0f);
        glm::vec3 c = s < 0.5f ? glm::vec3(0.75f, 0.09f, 0.07f) : glm::vec3(0.85f, 0.84f, 0.8f);
        c *= 0.7f + 0.3f * n.fbm(glm::vec2(u, v), 8, 4);
        c *= 1.0f - 0.4f * glm::smoothstep(0.6f, 0.8f, n.fbm(glm::vec2(u, v), 4, 3));  // road dirt
        return opaque(c);
    });
    return img;
}

Image paintMetalPainted(int w, int h) {
    TileNoise n(71);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        glm::vec3 c(0.62f);
        c *= 0.88f + 0.24f * n.fbm(uv, 4, 4);
        // Scratches through the paint, then rust where it came off.
        const float scratch = n.ridge(glm::vec2(u, v), glm::ivec2(16, 2), 2, 0.02f);
        c = glm::mix(c, glm::vec3(0.78f), scratch * 0.6f);
        const float rust = glm::smoothstep(0.66f, 0.74f, n.fbm(uv + glm::vec2(0.5f), 12, 4)) +
                           0.5f * glm::smoothstep(0.6f, 0.8f, n.fbm(glm::vec2(u, v), glm::ivec2(24, 5), 2));
        c = glm::mix(c, glm::vec3(0.42f, 0.2f, 0.09f) * (0.7f + 0.6f * n.value(uv, 64)),
                     glm::min(rust, 1.0f));
        return opaque(c);
    });
    return img;
}

Image paintWoodPlanks(int w, int h) {
    TileNoise n(73);
    constexpr int kPlanks = 5;
    Image img(w, h);
    img.paint([&](float u, float v) {
        const int plank = int(v * kPlanks);
        const float fy = v * kPlanks - float(plank);
        const float tone = n.hash(plank, 0, 4);
        const float grain = n.fbm(glm::vec2(u + tone, v + tone), glm::ivec2(1, 8), 4);
        float g = 0.45f + 0.25f * tone + 0.2f * std::sin(grain * 40.0f) * 0.5f;
        g *= 0.8f + 0.2f * n.value(glm::vec2(u, v), 128);
        const float gap = glm::smoothstep(0.0f, 0.04f, std::min(fy, 1.0f - fy));
        g *= glm::mix(0.15f, 1.0f, gap);
        return opaque(glm::vec3(g * 1.0f, g * 0.8f, g * 0.58f));
    });
    return img;
}

Image paintShopFront(int w, int h) {
    TileNoise n(79);
    Image img(w, h);
    img.paint([&](float u, float v) {
        // A corner shop after closing: shelves lit by one cold tube, and its painted sign above.
        if (v < 0.22f) {
            const float rim = std::min(std::min(u, 1.0f - u), std::min(v, 0.22f - v));
            glm::vec3 sign = glm::vec3(0.1f, 0.3f, 0.22f) * (0.8f + 0.4f * n.fbm(glm::vec2(u, v), 8, 3));
            if (rim < 0.02f) sign = glm::vec3(0.5f, 0.95f, 0.7f);
            if (rim < 0.006f) sign = glm::vec3(0.03f);
            return opaque(sign);
        }
        const float y = (v - 0.22f) / 0.78f;
        glm::vec3 c = glm::vec3(0.62f, 0.78f, 0.74f) * (0.9f - 0.5f * y);
        const float shelf = toGrid(y * 4.0f);
        if (shelf < 0.05f)
            c *= 0.3f;
        else if (std::fmod(u * 30.0f, 1.0f) < 0.7f && n.hash(int(u * 30.0f), int(y * 4.0f), 2) > 0.3f)
            c *= glm::vec3(0.5f + 0.5f * n.hash(int(u * 30.0f), int(y * 4.0f), 3), 0.6f, 0.55f);
        const float mullion = toGrid(u * 3.0f);
        if (mullion < 0.01f) c = glm::vec3(0.04f);
        return opaque(c);
    });
    return img;
}

}  // namespace textures

namespace textures {

Image paintLightShaft(int w, int h) {
    TileNoise n(127);
    Image img(w, h);
    img.paint([&](float u, float v) {
        // The cone's coordinates run from the ground (v = 0) to the lamp (v = 1): bright at the
        // lamp, fading towards the ground, with faint streaks of drifting mist.
        // Dark at both ends, so that the tiling filter never wraps the lamp's glow round to the
        // cone's foot.
        const float along =
            std::pow(v, 1.6f) * (1.0f - glm::smoothstep(0.93f, 0.99f, v)) * glm::smoothstep(0.0f, 0.04f, v);
        const float streaks = 0.75f + 0.25f * n.fbm(glm::vec2(u, v), glm::ivec2(8, 1), 3);
        const float g = along * streaks;
        return opaque(glm::vec3(g));
    });
    return img;
}

Image paintCarTrim(int w, int h) {
    TileNoise n(131);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        const float grain = 0.9f + 0.1f * n.value(uv, 32);
        if (u < 0.5f && v < 0.5f) return opaque(glm::vec3(0.08f) * grain);  // black plastic
        if (u >= 0.5f && v < 0.5f) {                                        // red lens, ribbed
            const float rib = 0.8f + 0.2f * std::sin(v * 120.0f);
            return opaque(glm::vec3(0.55f, 0.04f, 0.03f) * rib * grain);
        }
        if (u < 0.5f) {  // clear headlamp lens with its reflector
            const glm::vec2 c = (uv - glm::vec2(0.25f, 0.75f)) * 4.0f;
            const float reflector = std::exp(-glm::dot(c, c) * 1.5f);
            return opaque(glm::vec3(0.55f, 0.56f, 0.58f) + glm::vec3(0.35f) * reflector);
        }
        // Number plate: pale with a dark border and blocks for characters.
        const float x = (u - 0.5f) * 2.0f, y = (v - 0.5f) * 2.0f;
        const bool border = x < 0.05f || x > 0.95f || y < 0.12f || y > 0.88f;
        const bool glyph = y > 0.3f && y < 0.7f && toGrid(x * 7.0f) > 0.15f && x > 0.12f && x < 0.88f;
        return opaque(border || glyph ? glm::vec3(0.05f) : glm::vec3(0.8f, 0.78f, 0.6f) * grain);
    });
    return img;
}

}  // namespace textures
