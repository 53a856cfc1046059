// The antlered one of the winter forest: a narrow ribbed torso, a bare deer skull for a head,
// wide branching antlers and small cloven hooves. Its limbs and clawed hands are the shared
// figure parts.
#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "content/meshes/MeshArt.h"
#include "content/meshes/MeshBuilder.h"

namespace meshes {
namespace {

// From the hips' joint (y = 0) up to the base of the neck; ribs stand out over the chest and
// the belly is drawn in under them.
engine::MeshData torsoAntlered() {
    MeshBuilder b;
    std::vector<glm::vec2> profile = {{0.02f, -0.13f}, {0.09f, -0.11f}, {0.12f, -0.05f}};
    const int n = 28;
    const float height = 0.82f;
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / float(n);
        float r;
        if (t < 0.28f)
            r = glm::mix(0.12f, 0.07f, glm::smoothstep(0.0f, 0.28f, t));
        else if (t < 0.78f)
            r = glm::mix(0.07f, 0.155f, glm::smoothstep(0.28f, 0.72f, t));
        else if (t < 0.9f)
            r = glm::mix(0.155f, 0.18f, glm::smoothstep(0.78f, 0.9f, t));
        else
            r = glm::mix(0.18f, 0.045f, glm::smoothstep(0.9f, 1.0f, t));
        if (t > 0.4f && t < 0.84f) r += 0.014f * std::abs(std::sin((t - 0.4f) * 57.0f)) - 0.007f;
        profile.emplace_back(r, height * t);
    }
    b.lathe(profile, 16, glm::vec2(1.0f, 0.58f), 0.5f);
    return b.data();
}

// A deer's skull: the braincase at the origin, the long muzzle reaching forward (-Z) and
// narrowing, deep round sockets on either side, the nasal opening dark at the tip.
engine::MeshData skull() {
    MeshBuilder b;
    b.blob({0, 0.0f, -0.05f}, {0.075f, 0.085f, 0.19f}, 18, 14, [](glm::vec3 p) {
        glm::vec3 q = p;
        if (p.z < 0.0f) {
            const float f = 1.0f + 0.62f * p.z;  // 1 at the braincase, 0.38 at the muzzle's tip
            q.x *= f;
            q.y = q.y * (0.55f + 0.45f * f) - 0.35f * p.z * p.z;
        } else {
            q.y += 0.15f * p.z;  // the back of the skull rises to the antlers' roots
        }
        const glm::vec2 sock(std::abs(p.x) - 0.72f, p.y - 0.25f);
        const float socket =
            std::exp(-glm::dot(sock, sock) * 28.0f) * std::exp(-(p.z + 0.15f) * (p.z + 0.15f) * 10.0f);
        q.x -= (p.x > 0 ? 1.0f : -1.0f) * 0.32f * socket;
        return q;
    });
    return b.data();
}

// Both antlers, rooted on top of the skull and spreading up, out and back, with their tines.
engine::MeshData antlers() {
    MeshBuilder b;
    for (int side = -1; side <= 1; side += 2) {
        const float s = float(side);
        const glm::vec3 beam[] = {{0.04f * s, 0.07f, 0.04f}, {0.15f * s, 0.24f, 0.1f},
                                  {0.28f * s, 0.38f, 0.06f}, {0.38f * s, 0.56f, 0.12f},
                                  {0.46f * s, 0.74f, 0.2f},  {0.5f * s, 0.9f, 0.3f}};
        const float radius[] = {0.03f, 0.026f, 0.021f, 0.017f, 0.013f, 0.007f};
        for (int i = 0; i < 5; ++i) {
            b.tube(beam[i], beam[i + 1], radius[i], radius[i + 1], 7, i == 4, 0.3f);
            b.blob(beam[i + 1], glm::vec3(radius[i + 1]), 7, 4);
        }
        b.blob(beam[0], glm::vec3(0.036f), 8, 5);  // the burr at the root
        const glm::vec3 tines[][2] = {{beam[0] + glm::vec3(0.02f * s, 0.04f, 0), {0.1f * s, 0.16f, -0.13f}},
                                      {beam[1], {0.2f * s, 0.46f, -0.09f}},
                                      {beam[2], {0.3f * s, 0.62f, -0.04f}},
                                      {beam[3], {0.58f * s, 0.66f, 0.04f}},
                                      {beam[4], {0.42f * s, 0.96f, 0.1f}}};
        int k = 0;
        for (const auto& tine : tines) {
            const float r0 = radius[std::min(k, 4)] * 0.75f;
            b.tube(tine[0], tine[1], r0, 0.005f, 6, true, 0.3f);
            ++k;
        }
    }
    return b.data();
}

// A small cloven hoof under the foot's joint, its toe forward.
engine::MeshData hoof() {
    MeshBuilder b;
    for (float x : {-0.022f, 0.022f})
        b.blob({x, 0.035f, -0.03f}, {0.024f, 0.036f, 0.05f}, 8, 6,
               [](glm::vec3 p) { return glm::vec3(p.x, std::max(p.y, -0.8f), p.z); });
    return b.data();
}

}  // namespace

void addAntleredMeshes(std::vector<MeshRecipe>& out) {
    out.push_back({"fig_torso_antlered", torsoAntlered()});
    out.push_back({"fig_skull_antlered", skull()});
    out.push_back({"fig_antlers", antlers()});
    out.push_back({"fig_hoof_antlered", hoof()});
}

}  // namespace meshes
