// The surfaces of what the player holds, one cell each (see HeldAtlas.h). Values are linear
// albedo at twice the surface's real brightness; the held materials halve them.
#include <cmath>

#include "content/textures/HeldAtlas.h"
#include "content/textures/TextureArt.h"
#include "content/textures/TileNoise.h"
#include "content/textures/Tone.h"

namespace textures {
namespace {

using held::Surface;

glm::vec3 steel(const TileNoise& n, glm::vec2 uv) {
    // Blued steel: near black with a cold sheen, fine lengthwise polish and worn, brighter spots.
    const float polish = n.fbm(uv, glm::ivec2(3, 48), 3);
    const float wear = glm::smoothstep(0.68f, 0.85f, n.fbm(uv + glm::vec2(0.3f), 5, 4));
    glm::vec3 c = glm::vec3(0.10f, 0.11f, 0.14f) * (0.8f + 0.4f * polish);
    return glm::mix(c, glm::vec3(0.34f, 0.34f, 0.35f), wear * 0.7f);
}

glm::vec3 parkerized(const TileNoise& n, glm::vec2 uv) {
    // Phosphated steel: grey-green, matte, a fine grain all over.
    const float grain = n.fbm(uv, 64, 2);
    const float blotch = n.fbm(uv, 6, 3);
    return glm::vec3(0.13f, 0.14f, 0.13f) * (0.75f + 0.3f * grain + 0.2f * blotch);
}

glm::vec3 polymer(const TileNoise& n, glm::vec2 uv) {
    // Black moulded plastic with a stippled texture.
    const TileNoise::Cell c = n.cells(uv, 40);
    const float stipple = glm::smoothstep(0.2f, 0.45f, c.nearest);
    return glm::vec3(0.07f, 0.07f, 0.075f) * (0.75f + 0.35f * stipple + 0.15f * n.fbm(uv, 8, 2));
}

glm::vec3 wood(const TileNoise& n, glm::vec2 uv) {
    // Oiled walnut: the grain runs along u, rings waved by a slow noise, dark pores in streaks.
    const float warp = n.fbm(uv, glm::ivec2(2, 6), 3);
    const float rings = 0.5f + 0.5f * std::sin((uv.y + 0.25f * warp) * 38.0f);
    const float pores = glm::smoothstep(0.65f, 0.85f, n.fbm(uv, glm::ivec2(8, 96), 2));
    glm::vec3 c = glm::mix(glm::vec3(0.30f, 0.14f, 0.06f), glm::vec3(0.48f, 0.25f, 0.11f), rings);
    c *= 0.85f + 0.3f * n.fbm(uv, glm::ivec2(4, 24), 3);
    return c * (1.0f - 0.45f * pores);
}

glm::vec3 skin(const TileNoise& n, glm::vec2 uv) {
    // A pale hand: warm, faintly mottled, with fine creases.
    const float mottle = n.fbm(uv, 6, 4);
    const float crease = n.ridge(uv, 10, 2, 0.04f);
    glm::vec3 c = glm::vec3(0.5f, 0.35f, 0.29f) * (0.88f + 0.2f * mottle);
    c = glm::mix(c, glm::vec3(0.54f, 0.31f, 0.28f), 0.3f * n.fbm(uv + glm::vec2(0.5f), 3, 3));
    return c * (1.0f - 0.18f * crease);
}

glm::vec3 sleeve(const TileNoise& n, glm::vec2 uv) {
    // A dark canvas jacket: a woven twill with scuffs.
    const float weave = 0.5f + 0.5f * std::sin((uv.x + uv.y) * 220.0f);
    const float scuff = glm::smoothstep(0.6f, 0.8f, n.fbm(uv, 5, 4));
    glm::vec3 c = glm::vec3(0.09f, 0.10f, 0.09f) * (0.85f + 0.2f * weave) * (0.85f + 0.3f * n.fbm(uv, 12, 3));
    return glm::mix(c, glm::vec3(0.16f, 0.16f, 0.14f), scuff * 0.5f);
}

glm::vec3 olive(const TileNoise& n, glm::vec2 uv) {
    // Olive drab paint, chipped to dark metal here and there.
    const float chip = glm::smoothstep(0.7f, 0.74f, n.fbm(uv, 9, 4));
    glm::vec3 c = glm::vec3(0.20f, 0.22f, 0.11f) * (0.85f + 0.25f * n.fbm(uv, 16, 3));
    return glm::mix(c, glm::vec3(0.09f, 0.09f, 0.09f), chip);
}

glm::vec3 brass(const TileNoise& n, glm::vec2 uv) {
    const float tarnish = n.fbm(uv, 5, 4);
    return glm::mix(glm::vec3(0.80f, 0.56f, 0.22f), glm::vec3(0.45f, 0.34f, 0.16f), tarnish * 0.6f);
}

}  // namespace

Image paintHeld(int w, int h) {
    TileNoise n(211);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const int col = std::min(int(u * held::kColumns), held::kColumns - 1);
        const int row = std::min(int(v * held::kRows), held::kRows - 1);
        const glm::vec2 local(u * held::kColumns - float(col), v * held::kRows - float(row));
        switch (static_cast<Surface>(row * held::kColumns + col)) {
            case Surface::Steel:
                return opaque(steel(n, local));
            case Surface::Parkerized:
                return opaque(parkerized(n, local));
            case Surface::Polymer:
                return opaque(polymer(n, local));
            case Surface::Wood:
                return opaque(wood(n, local));
            case Surface::Skin:
                return opaque(skin(n, local));
            case Surface::Sleeve:
                return opaque(sleeve(n, local));
            case Surface::Olive:
                return opaque(olive(n, local));
            case Surface::Brass:
                return opaque(brass(n, local));
        }
        return opaque(glm::vec3(0.0f));
    });
    return img;
}

}  // namespace textures
