// Surfaces of the abandoned building: tiled and stained walls, a grimy tiled floor, suspended
// ceiling panels, chipped enamel furniture, mattress ticking, dried stains, and the hunched
// monster's hide.
#include <cmath>

#include "content/textures/TextureArt.h"
#include "content/textures/TileNoise.h"
#include "content/textures/Tone.h"

namespace textures {

namespace {

constexpr float kWallHeight = 3.2f;  // the picture spans the wall from the ceiling (top) to the floor
// Heights above the floor, in the unit of kWallHeight. They must stay in rising order, because the
// painter tests them from the bottom up and takes the first band that fits.
constexpr float kSkirting = 0.12f, kTilesTop = 1.5f, kTrimTop = 1.6f;

}  // namespace

// Chooses a base colour from the height band, then lays water, grime and smears over the result,
// so the dirt runs across the borders between bands.
Image paintDeathRoomWall(int w, int h) {
    TileNoise n(211);
    constexpr int kCols = 13, kRows = 9;  // glazed tiles, about 15 cm square
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // v runs down the picture and y up the wall: v = 0.75 gives y = 0.8, which falls among the
        // tiles.
        const float y = (1.0f - v) * kWallHeight;
        // Grime rising from the floor and water running down from the ceiling.
        const float grime = glm::smoothstep(0.9f, 0.0f, y) * (0.5f + 0.5f * n.fbm(uv, glm::ivec2(8, 4), 3));
        const float runs = n.fbm(glm::vec2(u, v * 0.35f), glm::ivec2(24, 2), 3);
        // The second smoothstep has its edges reversed, so it falls: the water is at full strength
        // down to v = 0.15 and gone by 0.95, just above the floor.
        const float water = glm::smoothstep(0.5f, 0.78f, runs) * glm::smoothstep(0.95f, 0.15f, v);
        glm::vec3 c;
        if (y < kSkirting) {
            c = glm::vec3(0.22f, 0.2f, 0.18f) * (0.8f + 0.3f * n.fbm(uv, glm::ivec2(16, 4), 3));
        } else if (y < kTilesTop) {
            // Nine rows fill the 1.38 between skirting and trim, about 0.153 each. At y = 0.8, tv
            // is about 4.43: row 4, a little under halfway up. The whole number of columns puts a
            // joint at both sides of the picture.
            const float tu = u * float(kCols), tv = (y - kSkirting) / (kTilesTop - kSkirting) * float(kRows);
            const int ti = int(std::floor(tu)), tj = int(std::floor(tv));
            const float tone = 0.9f + 0.12f * n.hash(ti, tj, 1);
            c = glm::vec3(0.6f, 0.68f, 0.6f) * tone * (0.93f + 0.1f * n.fbm(uv, glm::ivec2(26, 12), 3));
            // A few tiles broken off down to the grey render behind.
            if (n.hash(ti, tj, 2) > 0.93f)
                c = glm::vec3(0.36f, 0.35f, 0.32f) * (0.8f + 0.3f * n.value(uv, glm::ivec2(52, 24)));
            // The step depends on the tile's own hash, so a crack stops at the joint unless the
            // neighbouring tile is cracked too.
            const float crack = n.ridge(uv, glm::ivec2(6, 3), 2, 0.025f) * glm::step(0.6f, n.hash(ti, tj, 3));
            c *= 1.0f - 0.5f * crack;
            const float grout = std::min(toGrid(tu), toGrid(tv));
            // Mixed in after the broken and cracked tiles, so the joints stay visible around them.
            c = glm::mix(glm::vec3(0.25f, 0.24f, 0.2f), c, glm::smoothstep(0.03f, 0.07f, grout));
            // The glaze catches the light near the top of each tile.
            c *= 1.0f + 0.08f * glm::smoothstep(0.6f, 0.95f, std::fmod(tv, 1.0f));
        } else if (y < kTrimTop) {
            c = glm::vec3(0.22f, 0.34f, 0.28f) * (0.85f + 0.25f * n.fbm(uv, glm::ivec2(26, 4), 3));
            c *= glm::mix(0.55f, 1.0f, glm::smoothstep(0.0f, 0.02f, std::min(y - kTilesTop, kTrimTop - y)));
        } else {
            // Painted plaster, peeling in patches to the bare render.
            c = glm::vec3(0.6f, 0.62f, 0.55f) * (0.85f + 0.25f * n.fbm(uv, glm::ivec2(6, 4), 5));
            // The offset reads another part of the noise, so the peeling does not follow the
            // mottling above. The narrow range, 0.64 to 0.68, gives the patches a crisp edge.
            const float peel =
                glm::smoothstep(0.64f, 0.68f, n.fbm(uv + glm::vec2(0.37f, 0.11f), glm::ivec2(5, 3), 4));
            c = glm::mix(c, glm::vec3(0.45f, 0.4f, 0.33f) * (0.8f + 0.3f * n.value(uv, 64)), peel);
            // The height term starts at 2.4 and is full at the ceiling; at 2.8 it is one half.
            const float mould = glm::smoothstep(0.55f, 0.8f, n.fbm(uv, glm::ivec2(10, 4), 4)) *
                                glm::smoothstep(2.4f, kWallHeight, y);
            c = glm::mix(c, glm::vec3(0.18f, 0.2f, 0.14f), mould * 0.8f);
        }
        c = glm::mix(c, glm::vec3(0.3f, 0.24f, 0.16f), water * 0.55f);
        c = glm::mix(c, glm::vec3(0.16f, 0.13f, 0.1f), grime * 0.7f);
        // Dried dark smears at hand height, here and there.
        const float smear =
            glm::smoothstep(0.76f, 0.84f,
                            n.fbm(glm::vec2(u, v) + glm::vec2(0.6f, 0.2f), glm::ivec2(2, 3), 4)) *
            glm::smoothstep(0.4f, 1.0f, y) * glm::smoothstep(2.0f, 1.2f, y);
        // The height limits leave smears at full strength between 1.0 and 1.2, fading out by 0.4
        // below and 2.0 above.
        c = glm::mix(c, glm::vec3(0.2f, 0.08f, 0.05f), smear * 0.7f);
        return opaque(c * 1.25f);
    });
    return img;
}

Image paintDeathRoomFloor(int w, int h) {
    TileNoise n(223);
    // Keep this even: with an odd count, two tiles of the same shade would meet where the picture
    // repeats.
    constexpr int kTiles = 6;  // 33 cm tiles, laid in a worn chequer
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        const float tu = u * kTiles, tv = v * kTiles;
        const int ti = int(std::floor(tu)), tj = int(std::floor(tv));
        const bool dark = ((ti + tj) & 1) != 0;
        glm::vec3 c = dark ? glm::vec3(0.3f, 0.3f, 0.28f) : glm::vec3(0.62f, 0.6f, 0.52f);
        c *= 0.9f + 0.15f * n.hash(ti, tj, 4);
        c *= 0.82f + 0.3f * n.fbm(uv, 8, 5);
        const float grout = std::min(toGrid(tu), toGrid(tv));
        // The joints go in before cracks, dirt and stains, so those pass over them.
        c = glm::mix(glm::vec3(0.12f, 0.11f, 0.1f), c, glm::smoothstep(0.015f, 0.04f, grout));
        const float crack = n.ridge(uv, 3, 3, 0.02f) * glm::step(0.55f, n.fbm(uv, 2, 2));
        c *= 1.0f - 0.6f * crack;
        const float dirt = glm::smoothstep(0.5f, 0.75f, n.fbm(uv + glm::vec2(0.2f, 0.7f), 3, 4));
        c = glm::mix(c, glm::vec3(0.17f, 0.14f, 0.1f), dirt * 0.75f);
        const float stain = glm::smoothstep(0.74f, 0.8f, n.fbm(uv + glm::vec2(0.5f, 0.1f), 2, 4));
        c = glm::mix(c, glm::vec3(0.18f, 0.08f, 0.05f), stain * 0.6f);
        return opaque(c * 1.3f);
    });
    return img;
}

Image paintDeathRoomCeiling(int w, int h) {
    TileNoise n(227);
    constexpr int kPanels = 4;  // 60 cm panels in a 2.4 m picture
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        const float pu = u * kPanels, pv = v * kPanels;
        const int pi = int(std::floor(pu)), pj = int(std::floor(pv));
        // Drawn per panel here but applied near the end, so that a missing panel also covers its
        // pits and leak rings. The grid comes later still and crosses the hole.
        const float missing = n.hash(pi, pj, 5);
        glm::vec3 c = glm::vec3(0.66f, 0.64f, 0.58f) * (0.92f + 0.1f * n.hash(pi, pj, 6));
        // Fissured mineral board: fine pits across it.
        c *= 0.85f + 0.2f * n.value(uv, 160);
        const TileNoise::Cell pit = n.cells(uv, 60);
        c *= glm::mix(0.7f, 1.0f, glm::smoothstep(0.05f, 0.14f, pit.nearest));
        // Rings left by leaks, on some panels.
        if (n.hash(pi, pj, 7) > 0.55f) {
            // The centre is in panel units, like pu and pv: panel 2 with a hash of 0.5 gives 2.5,
            // its middle. A ring that reaches past its panel is cut off there, since the neighbour
            // uses its own hashes.
            const glm::vec2 centre(float(pi) + 0.3f + 0.4f * n.hash(pi, pj, 8),
                                   float(pj) + 0.3f + 0.4f * n.hash(pi, pj, 9));
            // Noise added to the radius makes the ring uneven instead of a true circle.
            const float r = glm::length(glm::vec2(pu, pv) - centre) + 0.08f * n.fbm(uv, 16, 3);
            const float inside = glm::smoothstep(0.42f, 0.3f, r);
            const float ring = band(r, 0.36f, 0.4f, 0.03f);
            c = glm::mix(c, glm::vec3(0.42f, 0.32f, 0.18f), 0.45f * inside + 0.5f * ring);
        }
        if (missing > 0.9f) c = glm::vec3(0.04f, 0.04f, 0.045f) * (1.0f + n.value(uv, 40));
        const float grid = std::min(toGrid(pu), toGrid(pv));
        c = glm::mix(glm::vec3(0.3f, 0.3f, 0.3f), c, glm::smoothstep(0.015f, 0.03f, grid));
        return opaque(c * 1.15f);
    });
    return img;
}

Image paintEnamelChipped(int w, int h) {
    TileNoise n(229);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        glm::vec3 c = glm::vec3(0.72f, 0.72f, 0.68f) * (0.88f + 0.2f * n.fbm(uv, 4, 4));
        // A narrow threshold range gives chips a sharp edge; the dirt further down uses a wide one
        // and fades softly, over paint and rust alike.
        const float chip = glm::smoothstep(0.62f, 0.66f, n.fbm(uv + glm::vec2(0.13f), 10, 4));
        const glm::vec3 rust = glm::vec3(0.42f, 0.22f, 0.1f) * (0.7f + 0.5f * n.value(uv, 90));
        c = glm::mix(c, rust, chip);
        const float dirt = glm::smoothstep(0.45f, 0.8f, n.fbm(uv, glm::ivec2(4, 12), 3));
        c = glm::mix(c, glm::vec3(0.25f, 0.22f, 0.18f), dirt * 0.5f);
        return opaque(c);
    });
    return img;
}

Image paintMattress(int w, int h) {
    TileNoise n(233);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Eight whole periods fit across the picture, so the stripes meet where it repeats.
        const float stripe = band(std::fmod(u * 8.0f, 1.0f), 0.1f, 0.22f, 0.03f);
        glm::vec3 c = glm::mix(glm::vec3(0.7f, 0.68f, 0.62f), glm::vec3(0.38f, 0.44f, 0.52f), stripe * 0.8f);
        // The weave changes the brightness by 0.05 at most either way, as the sine is scaled by
        // both 0.1 and 0.5.
        c *= 0.9f + 0.1f * std::sin(v * 6.2831853f * 64.0f) * 0.5f + 0.12f * n.fbm(uv, 6, 3);
        // Body and edge read this one value, so the darker rim follows the outline of its stain.
        const float stain = n.fbm(uv + glm::vec2(0.4f, 0.2f), 3, 4);
        const float body = glm::smoothstep(0.56f, 0.62f, stain);
        const float edge = band(stain, 0.56f, 0.6f, 0.02f);
        c = glm::mix(c, glm::vec3(0.55f, 0.42f, 0.22f), body * 0.45f + edge * 0.35f);
        const float blood = glm::smoothstep(0.7f, 0.74f, n.fbm(uv + glm::vec2(0.8f, 0.5f), 4, 4));
        c = glm::mix(c, glm::vec3(0.28f, 0.05f, 0.04f), blood * 0.8f);
        return opaque(c);
    });
    return img;
}

Image paintDriedStain(int w, int h) {
    TileNoise n(239);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        const glm::vec2 d = (uv - 0.5f) * 2.0f;
        // Falls from 1 at the centre to 0 at the middle of each side, with noise pushing the
        // outline in and out.
        const float shape = 1.0f - glm::length(d) + 0.55f * (n.fbm(uv, 5, 4) - 0.5f);
        const float a = glm::smoothstep(0.05f, 0.3f, shape);
        // Begins later than the alpha: at a shape of 0.2 the stain already shows but is still the
        // pale colour, which leaves a light rim around the dark core.
        const float dark = glm::smoothstep(0.2f, 0.6f, shape);
        const glm::vec3 c = glm::mix(glm::vec3(0.55f, 0.38f, 0.26f), glm::vec3(0.4f, 0.12f, 0.08f), dark) *
                            (0.8f + 0.4f * n.fbm(uv, 12, 3));
        // Carries its own alpha instead of going through opaque, so the surface beneath shows
        // around the stain.
        return glm::vec4(c, a * (0.75f + 0.25f * dark));
    });
    return img;
}

Image paintSkinHunched(int w, int h) {
    TileNoise n(241);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Swollen grey hide, bruised and folded, with old sutures across it.
        glm::vec3 c = glm::vec3(0.56f, 0.55f, 0.5f) * (0.8f + 0.35f * n.fbm(uv, 4, 5));
        const float bruise = glm::smoothstep(0.5f, 0.75f, n.fbm(uv + glm::vec2(0.3f, 0.6f), 5, 4));
        c = glm::mix(c, glm::vec3(0.36f, 0.28f, 0.36f), bruise * 0.7f);
        const float fold = n.ridge(uv, glm::ivec2(3, 6), 3, 0.08f);
        c *= 1.0f - 0.35f * fold;
        const glm::vec2 s(u * 3.0f, v * 5.0f);
        // Five seams down the picture, each swaying by 0.3 of their spacing. The sine makes three
        // whole waves across, so both sides join.
        const float seam = band(toGrid(s.y + 0.3f * std::sin(s.x * 6.2831853f)), 0.0f, 0.012f, 0.01f);
        // Cuts the seam into sixty dashes across the picture, drawn in the second half of each
        // period.
        const float stitch = seam * glm::step(0.5f, std::fmod(u * 60.0f, 1.0f));
        c = glm::mix(c, glm::vec3(0.2f, 0.1f, 0.08f), seam * 0.6f + stitch * 0.3f);
        return opaque(c);
    });
    return img;
}

}  // namespace textures
