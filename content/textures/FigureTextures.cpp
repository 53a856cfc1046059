// Skins of the monsters.
#include <cmath>

#include "content/textures/TextureArt.h"
#include "content/textures/TileNoise.h"
#include "content/textures/Tone.h"

namespace textures {

Image paintSkinPale(int w, int h) {
    TileNoise n(109);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Bloodless grey-white, blotched, with veins showing through.
        glm::vec3 c = glm::vec3(0.78f, 0.76f, 0.74f) * (0.85f + 0.3f * n.fbm(uv, 4, 5));
        // The offset of 0.4 samples the noise elsewhere, so blotches don't simply follow the tone
        // above.
        const float blotch = glm::smoothstep(0.55f, 0.75f, n.fbm(uv + glm::vec2(0.4f), 6, 3));
        c = glm::mix(c, glm::vec3(0.62f, 0.6f, 0.64f), blotch * 0.6f);
        // The second factor limits veins to patches: none where the noise is below 0.4, full
        // strength above 0.6.
        const float vein = n.ridge(uv, 5, 4, 0.05f) * glm::smoothstep(0.4f, 0.6f, n.fbm(uv, 3, 2));
        c = glm::mix(c, glm::vec3(0.42f, 0.45f, 0.6f), vein * 0.55f);
        return opaque(c);
    });
    return img;
}

Image paintSkinDark(int w, int h) {
    TileNoise n(113);
    Image img(w, h);
    img.paint([&](float u, float v) {
        const glm::vec2 uv(u, v);
        // Charred, leathery hide split into plates.
        const glm::vec2 warp = uv + 0.04f * glm::vec2(n.fbm(uv, 6, 3), n.fbm(uv + 0.5f, 6, 3));
        const TileNoise::Cell plate = n.cells(warp, 22);
        // The two distances are nearly equal at a border between cells, so the crease is 1 there
        // and fades to 0 once they differ by 0.06.
        const float crease = 1.0f - glm::smoothstep(0.0f, 0.06f, plate.second - plate.nearest);
        // Gives each plate its own shade.
        float g = 0.45f + 0.08f * plate.id;
        g *= 0.8f + 0.4f * n.fbm(uv, 8, 4);
        g *= 1.0f - 0.45f * crease * n.fbm(uv, 4, 2);
        return opaque(glm::vec3(g * 1.0f, g * 0.93f, g * 0.9f));
    });
    return img;
}

}  // namespace textures
