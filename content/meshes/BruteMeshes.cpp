// Body parts of the quarry's brute: heavy muscled limbs (unit length, the joint at the origin and
// reaching down to y = -1, as the other figures' bones), a barrel torso humped with shoulder
// muscle, a low horned head and knuckled fists. Sizes in metres.
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/meshes/MeshArt.h"
#include "content/meshes/MeshBuilder.h"

namespace meshes {
namespace {

// A limb thick with muscle: swelling to its widest a third of the way from the joint, pinched
// towards the far joint, the ends rounded.
engine::MeshData heavyLimb() {
    MeshBuilder b;
    std::vector<glm::vec2> profile;
    const int n = 30;
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / float(n);  // 0 at the far end, 1 at the joint
        const float y = -1.05f + 1.1f * t;
        float r = 0.62f + 0.38f * std::exp(-std::pow((t - 0.66f) / 0.2f, 2.0f));
        r += 0.12f * std::exp(-std::pow((t - 0.08f) / 0.08f, 2.0f));
        const float end = std::min(t, 1.0f - t) / 0.07f;
        if (end < 1.0f) r *= std::sqrt(std::max(end, 0.0f));
        profile.emplace_back(std::max(r, 0.01f), y);
    }
    b.lathe(profile, 12);
    return b.data();
}

// The torso from the hips (y = 0) up the spine: a deep barrel chest, and over it the hump of the
// shoulders that the head sits sunk into, forward of the spine (-Z).
engine::MeshData bruteTorso() {
    MeshBuilder b;
    std::vector<glm::vec2> profile = {{0.02f, -0.16f}, {0.16f, -0.14f}, {0.22f, -0.06f}};
    const int n = 22;
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / float(n);
        float r = t < 0.35f ? glm::mix(0.23f, 0.26f, glm::smoothstep(0.0f, 0.35f, t))
                            : glm::mix(0.26f, 0.4f, glm::smoothstep(0.35f, 0.85f, t));
        if (t > 0.85f) r = glm::mix(0.4f, 0.12f, glm::smoothstep(0.85f, 1.0f, t));
        profile.emplace_back(r, 0.78f * t);
    }
    b.lathe(profile, 18, glm::vec2(1.05f, 0.72f), 0.5f);
    // The trapezius and shoulder mass: a broad hump across the top, and one over each shoulder.
    b.blob({0.0f, 0.7f, 0.06f}, {0.36f, 0.2f, 0.24f}, 16, 10);
    for (float s : {-1.0f, 1.0f}) b.blob({s * 0.36f, 0.62f, 0.0f}, {0.2f, 0.2f, 0.22f}, 12, 8);
    // The belly hanging under the chest.
    b.blob({0.0f, 0.3f, -0.06f}, {0.24f, 0.24f, 0.2f}, 14, 8);
    return b.data();
}

// The head: a low, wide skull under a heavy brow, the jaw jutting forward, short horns curving
// forward from the temples. The face looks along -Z.
engine::MeshData bruteHead() {
    MeshBuilder b;
    b.blob({0, 0.0f, 0}, {0.17f, 0.13f, 0.17f}, 16, 12, [](glm::vec3 p) {
        glm::vec3 q = p;
        if (p.y > 0.1f && p.z < -0.2f) q.z -= 0.25f * (p.y - 0.1f) * (-p.z);  // the brow juts out
        if (p.y > 0.4f) q.y -= 0.3f * (p.y - 0.4f);                           // a flat crown
        if (p.y < -0.1f) {
            q.z -= 0.3f * (-p.y - 0.1f) * std::max(-p.z, 0.0f);  // the jaw thrust forward
            q.x *= 1.0f + 0.2f * (-p.y);                         // and wide
        }
        const glm::vec2 sock(std::abs(p.x) - 0.38f, p.y - 0.1f);
        if (p.z < -0.6f) q.z += 0.22f * std::exp(-glm::dot(sock, sock) * 30.0f);  // deep-set eyes
        return q;
    });
    for (float s : {-1.0f, 1.0f}) {
        const glm::vec3 root(s * 0.14f, 0.07f, 0.0f);
        const glm::vec3 mid = root + glm::vec3(s * 0.09f, 0.06f, -0.04f);
        const glm::vec3 tip = mid + glm::vec3(s * 0.02f, 0.06f, -0.1f);
        b.tube(root, mid, 0.045f, 0.032f, 8, true, 1.0f);
        b.tube(mid, tip, 0.032f, 0.006f, 8, true, 1.0f);
    }
    return b.data();
}

// A fist the size of a head: the knuckles forward and down, the thumb along its side.
engine::MeshData bruteFist() {
    MeshBuilder b;
    b.blob({0, -0.08f, 0}, {0.1f, 0.1f, 0.085f}, 12, 14);
    for (int k = 0; k < 4; ++k) {
        const float x = -0.066f + 0.044f * float(k);
        b.blob({x, -0.15f, -0.045f}, {0.03f, 0.032f, 0.034f}, 8, 12);
    }
    b.tube({0.09f, -0.03f, -0.02f}, {0.07f, -0.12f, -0.07f}, 0.028f, 0.022f, 8, true, 1.0f);
    return b.data();
}

// A broad foot with three blunt toes, the sole at y = 0 less `height`.
engine::MeshData bruteFoot() {
    MeshBuilder b;
    b.blob({0, 0.04f, -0.04f}, {0.1f, 0.07f, 0.16f}, 12, 14, [](glm::vec3 p) {
        glm::vec3 q = p;
        q.y = std::max(q.y, -0.6f);
        return q;
    });
    for (int k = 0; k < 3; ++k) {
        const float x = -0.06f + 0.06f * float(k);
        b.blob({x, 0.02f, -0.18f}, {0.035f, 0.03f, 0.05f}, 8, 12);
    }
    return b.data();
}

}  // namespace

void addBruteMeshes(std::vector<MeshRecipe>& out) {
    out.push_back({"fig_limb_heavy", heavyLimb()});
    out.push_back({"fig_torso_brute", bruteTorso()});
    out.push_back({"fig_head_brute", bruteHead()});
    out.push_back({"fig_fist_brute", bruteFist()});
    out.push_back({"fig_foot_brute", bruteFoot()});
}

}  // namespace meshes
