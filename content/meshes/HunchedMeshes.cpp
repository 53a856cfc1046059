// Body parts of the hunched monster of the death pits: a barrel of a torso with a hump and heavy
// shoulders, a small low head with a jutting jaw, thick muscled limbs and broad paws. Limbs are
// unit-length like the other figures' (the joint at the origin, reaching down to y = -1).
#include <cmath>
#include <vector>

#include "content/meshes/MeshArt.h"
#include "content/meshes/MeshBuilder.h"

namespace meshes {
namespace {

float bump(float t, float at, float width) {
    return std::exp(-std::pow((t - at) / width, 2.0f));
}

// A limb swollen with muscle below the joint, narrowing to the far end.
engine::MeshData thickLimb() {
    MeshBuilder b;
    std::vector<glm::vec2> profile;
    const int n = 28;
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / float(n);  // 0 at the far end, 1 at the joint
        const float y = -1.03f + 1.06f * t;
        float r = 0.55f + 0.4f * bump(t, 0.68f, 0.22f) + 0.18f * bump(t, 0.08f, 0.1f);
        const float end = std::min(t, 1.0f - t) / 0.07f;
        if (end < 1.0f) r *= std::sqrt(std::max(end, 0.0f));
        profile.emplace_back(std::max(r, 0.01f), y);
    }
    b.lathe(profile, 10, glm::vec2(1.0f, 0.85f));
    return b.data();
}

// The torso from the hips (y = 0) to the neck, facing -Z: a heavy barrel, a hump over the upper
// back (+Z) and shoulders bulging either side.
engine::MeshData torsoHunched() {
    MeshBuilder b;
    std::vector<glm::vec2> profile = {{0.02f, -0.16f}, {0.16f, -0.14f}, {0.21f, -0.06f}};
    const int n = 20;
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / float(n);
        float r = 0.22f + 0.04f * std::sin(t * 3.1415927f) + 0.1f * glm::smoothstep(0.2f, 0.75f, t);
        r = glm::mix(r, 0.1f, glm::smoothstep(0.85f, 1.0f, t));
        profile.emplace_back(r, 0.72f * t);
    }
    b.lathe(profile, 16, glm::vec2(1.0f, 0.72f), 0.5f);
    b.blob({0.0f, 0.52f, 0.1f}, {0.26f, 0.24f, 0.2f}, 14, 10, [](glm::vec3 p) {
        glm::vec3 q = p;
        q.z += 0.15f * std::max(p.z, 0.0f) * (1.0f - p.x * p.x);  // the hump's crown
        return q;
    });
    for (float x : {-0.29f, 0.29f}) b.blob({x, 0.6f, 0.0f}, {0.15f, 0.14f, 0.16f}, 10, 8);
    b.blob({0.0f, 0.22f, -0.07f}, {0.2f, 0.2f, 0.16f}, 12, 8);  // the gut
    return b.data();
}

// A small skull under a heavy brow, with a wide jaw thrust forward.
engine::MeshData headHunched() {
    MeshBuilder b;
    b.blob({0, 0.0f, 0}, {0.115f, 0.12f, 0.13f}, 16, 14, [](glm::vec3 p) {
        glm::vec3 q = p;
        if (p.y > 0.2f) q *= 0.85f + 0.15f * (1.0f - p.y);           // the low, small crown
        if (p.y > 0.05f && p.y < 0.4f && p.z < -0.5f) q.z -= 0.18f;  // the brow ridge
        if (p.y < -0.1f) {
            q.x *= 1.25f;                  // the wide jaw
            q.z -= 0.25f * (-p.y - 0.1f);  // jutting forward
            q.y -= 0.2f * (-p.y);
        }
        const glm::vec2 sock(std::abs(p.x) - 0.38f, p.y - 0.0f);
        if (p.z < -0.6f) q.z += 0.3f * std::exp(-glm::dot(sock, sock) * 30.0f);  // deep sockets
        return q;
    });
    return b.data();
}

// A broad paw: a thick palm, four stubby bent fingers and a thumb, 0.26 m from wrist to tips.
engine::MeshData paw() {
    MeshBuilder b;
    const float palm = 0.12f;
    b.blob({0, -palm * 0.5f, -0.005f}, {0.07f, palm * 0.6f, 0.035f}, 10, 8);
    for (int f = 0; f < 4; ++f) {
        const float x = -0.05f + 0.1f * float(f) / 3.0f;
        glm::vec3 p(x, -palm, -0.005f);
        glm::vec3 dir = glm::normalize(glm::vec3(x * 0.5f, -1.0f, -0.1f));
        float r = 0.02f;
        for (int seg = 0; seg < 3; ++seg) {
            const glm::vec3 q = p + dir * 0.05f;
            b.tube(p, q, r, r * 0.85f, 6, seg == 2, 1.0f);
            b.blob(q, glm::vec3(r * 0.9f), 6, 4);
            p = q;
            r *= 0.85f;
            dir = glm::normalize(dir + glm::vec3(0.0f, 0.0f, -0.45f));
        }
    }
    b.tube({0.06f, -palm * 0.3f, -0.02f}, {0.085f, -palm * 0.85f, -0.06f}, 0.022f, 0.014f, 6, true, 1.0f);
    return b.data();
}

// A broad, flat foot reaching forward (-Z) from the ankle at the origin.
engine::MeshData footBroad() {
    MeshBuilder b;
    b.blob({0.0f, -0.025f, -0.07f}, {0.075f, 0.05f, 0.15f}, 10, 6, [](glm::vec3 p) {
        glm::vec3 q = p;
        if (p.y < 0.0f) q.y *= 0.3f;               // flat sole
        if (p.z < 0.0f) q.x *= 1.0f - 0.2f * p.z;  // spread toes
        return q;
    });
    return b.data();
}

}  // namespace

void addHunchedMeshes(std::vector<MeshRecipe>& out) {
    out.push_back({"fig_limb_thick", thickLimb()});
    out.push_back({"fig_torso_hunched", torsoHunched()});
    out.push_back({"fig_head_hunched", headHunched()});
    out.push_back({"fig_paw", paw()});
    out.push_back({"fig_foot_broad", footBroad()});
}

}  // namespace meshes
