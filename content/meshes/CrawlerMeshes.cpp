// The crawler's own body parts: a long, flat, rib-ridged trunk carried level on all fours with
// its vertebrae standing out along the back, and a narrow skull with a wide lipless mouth. Its
// limbs and hands are the shared bones (fig_limb, fig_hand_long).
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "content/meshes/MeshArt.h"
#include "content/meshes/MeshBuilder.h"

namespace meshes {
namespace {

// From the hips (y = 0) along +Y to the neck; the back faces +Z, the belly -Z.
engine::MeshData trunk() {
    MeshBuilder b;
    constexpr float length = 0.82f;
    std::vector<glm::vec2> profile = {{0.02f, -0.16f}, {0.09f, -0.14f}, {0.13f, -0.08f}};
    const int n = 30;
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / float(n);
        float r;
        if (t < 0.25f)
            r = glm::mix(0.14f, 0.08f, glm::smoothstep(0.0f, 0.25f, t));  // the pinched waist
        else if (t < 0.8f)
            r = glm::mix(0.08f, 0.15f, glm::smoothstep(0.25f, 0.7f, t));  // the ribcage
        else
            r = glm::mix(0.15f, 0.045f, glm::smoothstep(0.8f, 1.0f, t));  // shoulders into the neck
        if (t > 0.38f && t < 0.8f) r += 0.014f * std::abs(std::sin((t - 0.38f) * 60.0f)) - 0.007f;
        profile.emplace_back(r, length * t);
    }
    profile.emplace_back(0.03f, length + 0.04f);
    b.lathe(profile, 16, glm::vec2(1.15f, 0.62f), 0.5f);
    // The spine's knuckles along the back, largest over the shoulders.
    for (int k = 0; k < 14; ++k) {
        const float t = 0.05f + 0.9f * float(k) / 13.0f;
        const float y = length * t;
        float r = t < 0.25f ? glm::mix(0.14f, 0.08f, t / 0.25f)
                            : glm::mix(0.08f, 0.15f, std::min(1.0f, (t - 0.25f) / 0.45f));
        if (t > 0.8f) r = glm::mix(0.15f, 0.05f, (t - 0.8f) / 0.2f);
        const float size = 0.018f + 0.012f * std::sin(t * glm::pi<float>());
        b.blob({0.0f, y, r * 0.62f + size * 0.3f}, glm::vec3(size * 0.9f, size * 0.7f, size), 8, 6);
    }
    return b.data();
}

// A long narrow skull hanging low on its neck, the crown swept back, the jaw wide, set with two
// deep sockets; it faces -Z.
engine::MeshData head() {
    MeshBuilder b;
    b.blob({0, 0.0f, 0}, {0.095f, 0.12f, 0.15f}, 16, 14, [](glm::vec3 p) {
        glm::vec3 q = p;
        if (q.z > 0.0f) q.y += 0.25f * q.z * q.z;       // the skull sweeps up behind
        if (p.y < -0.1f) q.x *= 1.0f + 0.25f * (-p.y);  // the wide jaw
        if (p.z < -0.3f) q.y -= 0.15f * (-p.z - 0.3f);  // a long drooping face
        const glm::vec2 sock(std::abs(p.x) - 0.42f, p.y - 0.2f);
        if (p.z < -0.55f) q.z += 0.3f * std::exp(-glm::dot(sock, sock) * 28.0f);  // eye sockets
        const glm::vec2 mouth(p.x * 0.9f, p.y + 0.35f);
        if (p.z < -0.5f) q.z += 0.22f * std::exp(-glm::dot(mouth, mouth) * 14.0f);  // the mouth slit
        return q;
    });
    return b.data();
}

}  // namespace

void addCrawlerMeshes(std::vector<MeshRecipe>& out) {
    out.push_back({"fig_torso_crawler", trunk()});
    out.push_back({"fig_head_crawler", head()});
}

}  // namespace meshes
