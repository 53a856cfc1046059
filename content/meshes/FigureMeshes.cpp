// Body parts of the monsters. Limbs are unit-length (the joint at the origin, reaching down to
// y = -1) so that one mesh serves every bone, scaled to its length and thickness; the other
// parts are in metres.
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/meshes/MeshArt.h"
#include "content/meshes/MeshBuilder.h"

namespace meshes {
namespace {

// A bone: a knob at the joint, a thin shaft with a tendon's swelling, a knob at the far end.
engine::MeshData limb() {
    MeshBuilder b;
    std::vector<glm::vec2> profile;
    const int n = 36;
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / float(n);  // 0 at the far end, 1 at the joint
        const float y = -1.04f + 1.08f * t;
        float r = 0.58f + 0.14f * std::exp(-std::pow((t - 0.72f) / 0.12f, 2.0f));
        r += 0.26f * std::exp(-std::pow((t - 0.92f) / 0.1f, 2.0f)) +
             0.16f * std::exp(-std::pow((t - 0.09f) / 0.1f, 2.0f));
        // Rounded ends rather than flat caps.
        const float end = std::min(t, 1.0f - t) / 0.06f;
        if (end < 1.0f) r *= std::sqrt(std::max(end, 0.0f));
        profile.emplace_back(std::max(r, 0.01f), y);
    }
    b.lathe(profile, 10);
    return b.data();
}

// A torso from the hips (y = 0) to the neck; `ribs` carves the ribcage of a starved body.
engine::MeshData torso(float height, float hips, float waist, float chest, float shoulders, bool ribs) {
    MeshBuilder b;
    std::vector<glm::vec2> profile;
    const int n = 24;
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / float(n);
        float r;
        if (t < 0.3f)
            r = glm::mix(hips, waist, glm::smoothstep(0.0f, 0.3f, t));
        else if (t < 0.75f)
            r = glm::mix(waist, chest, glm::smoothstep(0.3f, 0.7f, t));
        else if (t < 0.9f)
            r = glm::mix(chest, shoulders, glm::smoothstep(0.75f, 0.9f, t));
        else
            r = glm::mix(shoulders, 0.05f, glm::smoothstep(0.9f, 1.0f, t));
        if (ribs && t > 0.42f && t < 0.82f) r += 0.012f * std::abs(std::sin((t - 0.42f) * 50.0f)) - 0.006f;
        if (i == 0) r = 0.03f;
        profile.emplace_back(r, height * t);
    }
    b.lathe(profile, 16, glm::vec2(1.0f, 0.62f), 0.5f);
    return b.data();
}

// The tall one's head: long and smooth, the skull swept back, deep sockets and a narrow jaw.
engine::MeshData headLong() {
    MeshBuilder b;
    b.blob({0, 0.0f, 0}, {0.1f, 0.17f, 0.12f}, 16, 14, [](glm::vec3 p) {
        glm::vec3 q = p;
        if (q.y > 0.0f) q.z += 0.45f * q.y * q.y;              // swept back
        if (q.y < -0.2f) q.x *= 0.75f + 0.25f * (1.0f + q.y);  // narrow jaw
        const glm::vec2 sock(std::abs(p.x) - 0.4f, p.y - 0.12f);
        if (p.z < -0.6f) q.z += 0.25f * std::exp(-glm::dot(sock, sock) * 30.0f);  // eye sockets
        return q;
    });
    return b.data();
}

// The starved one's head: a bald dome, hollow cheeks and a jaw hanging open.
engine::MeshData headGaunt() {
    MeshBuilder b;
    b.blob({0, 0.0f, 0}, {0.11f, 0.15f, 0.125f}, 16, 14, [](glm::vec3 p) {
        glm::vec3 q = p;
        if (p.y < 0.0f && std::abs(p.x) > 0.5f) q.x *= 1.0f - 0.25f * (-p.y);  // hollow cheeks
        if (p.y < -0.3f) q.y -= 0.35f * (-p.y - 0.3f);                         // the dropped jaw
        const glm::vec2 mouth(p.x * 1.6f, p.y + 0.45f);
        if (p.z < -0.5f) q.z += 0.5f * std::exp(-glm::dot(mouth, mouth) * 6.0f);  // the open mouth
        const glm::vec2 sock(std::abs(p.x) - 0.38f, p.y - 0.15f);
        if (p.z < -0.6f) q.z += 0.2f * std::exp(-glm::dot(sock, sock) * 35.0f);
        return q;
    });
    return b.data();
}

// What is seen inside an open mouth.
engine::MeshData mouth() {
    MeshBuilder b;
    b.blob({0, 0, 0}, {0.045f, 0.06f, 0.03f}, 10, 8);
    return b.data();
}

// A hand hanging down: the palm and `fingers` long bent fingers, `length` from wrist to tips.
engine::MeshData hand(float length, int fingers) {
    MeshBuilder b;
    const float palm = length * 0.32f;
    b.blob({0, -palm * 0.5f, 0}, {0.045f, palm * 0.55f, 0.018f}, 10, 8);
    for (int f = 0; f < fingers; ++f) {
        const float x = -0.03f + 0.06f * float(f) / float(std::max(fingers - 1, 1));
        const float len = (length - palm) * (f == 1 || f == 2 ? 1.0f : 0.85f);
        glm::vec3 p(x, -palm, 0.0f);
        glm::vec3 dir = glm::normalize(glm::vec3(x * 0.6f, -1.0f, 0.0f));
        float r = 0.011f;
        for (int seg = 0; seg < 3; ++seg) {
            const glm::vec3 q = p + dir * (len / 3.0f);
            b.tube(p, q, r, r * 0.78f, 6, seg == 2, 1.0f);
            b.blob(q, glm::vec3(r * 0.8f), 6, 4);
            p = q;
            r *= 0.78f;
            dir = glm::normalize(dir + glm::vec3(0.0f, 0.0f, -0.35f));  // curling inwards
        }
    }
    // The thumb, off to one side.
    b.tube({0.045f, -palm * 0.3f, -0.01f}, {0.07f, -palm * 0.9f, -0.04f}, 0.012f, 0.008f, 6, true, 1.0f);
    return b.data();
}

engine::MeshData foot(float length) {
    MeshBuilder b;
    b.blob({0, 0.03f, -length * 0.3f}, {0.05f, 0.035f, length * 0.5f}, 10, 6,
           [](glm::vec3 p) { return glm::vec3(p.x, std::max(p.y, -0.6f), p.z); });
    return b.data();
}

engine::MeshData pelvis(float width) {
    MeshBuilder b;
    b.blob({0, 0, 0}, {width, 0.08f, width * 0.6f}, 12, 8);
    return b.data();
}

}  // namespace

void addFigureMeshes(std::vector<MeshRecipe>& out) {
    out.push_back({"fig_limb", limb()});
    out.push_back({"fig_torso_tall", torso(0.78f, 0.13f, 0.085f, 0.16f, 0.19f, false)});
    out.push_back({"fig_torso_starved", torso(0.66f, 0.12f, 0.07f, 0.15f, 0.17f, true)});
    out.push_back({"fig_pelvis_tall", pelvis(0.13f)});
    out.push_back({"fig_pelvis_starved", pelvis(0.12f)});
    out.push_back({"fig_head_long", headLong()});
    out.push_back({"fig_head_gaunt", headGaunt()});
    out.push_back({"fig_mouth", mouth()});
    out.push_back({"fig_hand_long", hand(0.36f, 4)});
    out.push_back({"fig_hand", hand(0.24f, 4)});
    out.push_back({"fig_foot", foot(0.26f)});
}

}  // namespace meshes
