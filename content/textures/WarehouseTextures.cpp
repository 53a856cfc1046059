// Surfaces of the warehouse: sheet metal, poured floors, crates, boxes and warning paint.
#include <cmath>

#include "content/textures/TextureArt.h"
#include "content/textures/TileNoise.h"
#include "content/textures/Tone.h"

namespace textures {

Image paintCorrugated(int w, int h) {
    TileNoise n(83);
    constexpr float kRibs = 24.0f;
    Image img(w, h);
    img.paint([&](float u, float v) {
        // The rib count must stay a whole number, or the sine would break at the tile's left and
        // right edges.
        const glm::vec2 uv(u, v);
        // The ribs catch the light on one flank; the panel overlap runs across once per tile.
        const float rib = 0.62f + 0.3f * std::sin(u * kRibs * 6.2831853f);
        glm::vec3 c = glm::vec3(0.55f, 0.57f, 0.58f) * rib;
        c *= 0.85f + 0.3f * n.fbm(uv, 4, 4);
        // Zero at both v = 0 and v = 1, so the dark seam lies half on each side of the tile's edge
        // and joins up when repeated.
        const float seam = toGrid(v);
        c *= glm::mix(0.45f, 1.0f, glm::smoothstep(0.004f, 0.012f, seam));
        // Rust bleeding down from the fixings and the seam.
        const float bleed = n.fbm(glm::vec2(u, v), glm::ivec2(32, 4), 3);
        // The shifted v makes the rust strongest at v = 0.02, where the factor is 1; it fades to
        // about 0.81 at v = 0.5 and to 0.6 just before 0.02 comes round again.
        const float rust =
            glm::smoothstep(0.55f, 0.75f, bleed) * (0.6f + 0.4f * (1.0f - std::fmod(v + 0.98f, 1.0f)));
        // The rust colour is multiplied by rib as well, so the corrugation still shows through it.
        c = glm::mix(c, glm::vec3(0.45f, 0.22f, 0.1f) * rib, rust * 0.8f);
        return opaque(c);
    });
    return img;
}

Image paintConcreteFloor(int w, int h) {
    TileNoise n(89);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // The noise swings the base grey between about 0.43 and 0.61; the later steps mostly
        // darken from there.
        float g = 0.52f * (0.82f + 0.36f * n.fbm(uv, 4, 5));
        g += 0.04f * (n.value(uv, 220) - 0.5f);
        // Trowel marks, oil and rubber where machines stood and turned.
        g *= 0.94f + 0.12f * n.fbm(glm::vec2(u, v), glm::ivec2(24, 12), 2);
        // Shifting uv moves the pattern without breaking the tiling, because the noise wraps its
        // lattice points for coordinates past 1 too.
        const float oil = glm::smoothstep(0.62f, 0.7f, n.fbm(uv + glm::vec2(0.21f, 0.6f), 3, 4));
        g *= 1.0f - 0.55f * oil;
        // One cell along v against six along u draws the scuffs out lengthwise; they take away at
        // most 30% of the brightness.
        const float scuff = n.ridge(glm::vec2(u, v), glm::ivec2(6, 1), 2, 0.05f) * 0.3f;
        g *= 1.0f - scuff;
        // Saw cuts between the 3 m bays.
        const float joint = std::min(toGrid(u * 2.0f), toGrid(v * 2.0f));
        // Distances here are in bays, half a tile each, so the cut reaches full brightness 0.0025
        // of a tile from its centre.
        g *= glm::mix(0.3f, 1.0f, glm::smoothstep(0.002f, 0.005f, joint));
        return opaque(glm::vec3(g, g * 0.99f, g * 0.96f));
    });
    return img;
}

Image paintConcrete(int w, int h) {
    TileNoise n(97);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        float g = 0.55f * (0.8f + 0.4f * n.fbm(uv, 4, 5));
        const TileNoise::Cell pit = n.cells(uv, 48);
        // The id picks roughly three cells in ten to hold a pit. The radii are in cells, so 0.1 is
        // 0.1 / 48 of the tile.
        if (pit.id > 0.7f) g *= glm::mix(0.55f, 1.0f, glm::smoothstep(0.04f, 0.1f, pit.nearest));
        g *= 1.0f - 0.3f * glm::smoothstep(0.55f, 0.8f, n.fbm(glm::vec2(u, v), glm::ivec2(8, 2), 3));
        return opaque(glm::vec3(g, g, g * 0.97f));
    });
    return img;
}

Image paintCrateWood(int w, int h) {
    TileNoise n(101);
    Image img(w, h);
    img.paint([&](float u, float v) {
        // One face of a slatted crate: a frame, a diagonal brace and the boards behind.
        const float border = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
        const bool frame = border < 0.11f;
        const bool brace = std::abs(u - v) < 0.07f;
        const int board = int(v * 6.0f);
        // The board number seeds the tone, so a whole board shares one shade between 0.55 and 0.8,
        // while frame and brace have a fixed one.
        const float tone = frame || brace ? 0.75f : 0.55f + 0.25f * n.hash(board, 1, 2);
        // A period of 1 along an axis stretches the grain that way: along u on the frame, along v
        // elsewhere.
        const float grain = n.fbm(glm::vec2(u, v), frame ? glm::ivec2(1, 4) : glm::ivec2(4, 1), 4);
        float g = tone * (0.8f + 0.35f * grain);
        if (!frame && !brace && toGrid(v * 6.0f) < 0.03f) g *= 0.2f;
        // The ring at 0.055 from the border meets the thirds of u only at u = 1/3 and 2/3 on the
        // two rails along u, which makes four nails. At u = 0 and 1 the border distance is too
        // small to match.
        if (frame && (std::abs(border - 0.055f) < 0.012f) && toGrid(u * 3.0f) < 0.03f) g *= 0.3f;  // nails
        if (brace && !frame) g *= 1.05f;
        return opaque(glm::vec3(g, g * 0.8f, g * 0.55f));
    });
    return img;
}

Image paintCardboard(int w, int h) {
    TileNoise n(103);
    Image img(w, h);
    img.paint([&](float u, float v) {
        float g = 0.6f * (0.88f + 0.24f * n.fbm(glm::vec2(u, v), 4, 4));
        g *= 0.96f + 0.04f * std::sin(u * 160.0f);
        glm::vec3 c = glm::vec3(0.72f, 0.52f, 0.32f) * g * 1.5f;
        // The tape replaces the colour instead of tinting it, so the flutes do not show through
        // between v = 0.43 and 0.57.
        if (std::abs(v - 0.5f) < 0.07f)
            c = glm::vec3(0.62f, 0.55f, 0.42f) * (0.9f + 0.1f * n.value(glm::vec2(u, v), 32));
        const float edge = std::min(std::min(u, 1.0f - u), std::min(v, 1.0f - v));
        // Applied after the tape, so that its ends darken towards the edge of the box too.
        c *= glm::mix(0.6f, 1.0f, glm::smoothstep(0.0f, 0.04f, edge));
        return opaque(c);
    });
    return img;
}

Image paintStripesYellow(int w, int h) {
    TileNoise n(107);
    Image img(w, h);
    img.paint([&](float u, float v) {
        // Adding 1 to u or v adds 4 whole stripe pairs, so the diagonals meet across tiles. At v =
        // 0, u = 0.1 gives 0.4 and is yellow, u = 0.2 gives 0.8 and is black.
        const float s = std::fmod(u * 4.0f + v * 4.0f, 1.0f);
        glm::vec3 c = s < 0.5f ? glm::vec3(0.85f, 0.62f, 0.05f) : glm::vec3(0.05f, 0.05f, 0.05f);
        c *= 0.65f + 0.35f * n.fbm(glm::vec2(u, v), 8, 4);
        // Worn through to the concrete where feet and wheels pass.
        const float worn = glm::smoothstep(0.6f, 0.75f, n.fbm(glm::vec2(u, v), 6, 4));
        return opaque(glm::mix(c, glm::vec3(0.45f), worn));
    });
    return img;
}

}  // namespace textures

namespace textures {

Image paintRackPaint(int w, int h) {
    TileNoise n(137);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Two paints share the image: blue for u below 0.5, orange from there on. Meshes choose
        // one by their u range.
        glm::vec3 c = u < 0.5f ? glm::vec3(0.1f, 0.22f, 0.55f) : glm::vec3(0.85f, 0.33f, 0.05f);
        c *= 0.85f + 0.3f * n.fbm(uv, 8, 3);
        const float chip = glm::smoothstep(0.68f, 0.75f, n.fbm(uv + glm::vec2(0.3f), 16, 3));
        return opaque(glm::mix(c, glm::vec3(0.35f, 0.33f, 0.32f), chip));
    });
    return img;
}

Image paintGoods(int w, int h) {
    // Each quarter is painted at half size and copied into its own corner. Width and height should
    // be even, since w / 2 rounds down and an odd size would leave a last column or row uncovered.
    const Image box = paintCardboard(w / 2, h / 2);
    const Image wood = paintWoodPlanks(w / 2, h / 2);
    TileNoise n(139);
    Image img(w, h);
    img.blit(box, 0, 0);
    img.blit(wood, w / 2, 0);
    Image wrap(w / 2, h / 2), drum(w / 2, h / 2);
    wrap.paint([&](float u, float v) {
        // Boxes showing through layers of stretch film, with its bright creases.
        const float boxes = toGrid(u * 2.0f) < 0.02f || toGrid(v * 3.0f) < 0.02f ? 0.5f : 1.0f;
        const float crease = n.ridge(glm::vec2(u, v), glm::ivec2(3, 12), 2, 0.1f);
        glm::vec3 c = glm::vec3(0.6f, 0.5f, 0.38f) * boxes;
        // The film covers at least 35% of the box colour and up to 75% on a crease.
        return opaque(glm::mix(c, glm::vec3(0.85f, 0.87f, 0.9f), 0.35f + 0.4f * crease));
    });
    drum.paint([&](float u, float v) {
        glm::vec3 c = glm::vec3(0.12f, 0.25f, 0.5f) * (0.85f + 0.3f * n.fbm(glm::vec2(u, v), 8, 3));
        // The two bands lie far enough apart never to overlap, so their sum stays within 1 and a
        // ring darkens by 40% at most.
        const float ring = band(v, 0.3f, 0.34f, 0.01f) + band(v, 0.66f, 0.7f, 0.01f);
        c *= 1.0f - 0.4f * ring;
        const float rust = glm::smoothstep(0.65f, 0.8f, n.fbm(glm::vec2(u, v), glm::ivec2(12, 5), 3));
        return opaque(glm::mix(c, glm::vec3(0.4f, 0.2f, 0.08f), rust));
    });
    img.blit(wrap, 0, h / 2);
    img.blit(drum, w / 2, h / 2);
    return img;
}

}  // namespace textures
