// The lamp-headed figure of the factory: a long coat over broad shoulders, heavy gloved hands,
// and where a face should be, an iron lamp housing with a caged glass that glows. Its front
// faces -Z, as every figure's does.
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/meshes/MeshArt.h"
#include "content/meshes/MeshBuilder.h"

namespace meshes {
namespace {

// From the hips' joint (y = 0) to the collar: a coat hanging to mid-thigh, a sunken chest and
// shoulders squared off by the heavy cloth.
engine::MeshData coat() {
    MeshBuilder b;
    b.lathe({{0.02f, -0.34f},
             {0.25f, -0.33f},
             {0.23f, -0.15f},
             {0.19f, 0.05f},
             {0.17f, 0.25f},
             {0.2f, 0.5f},
             {0.24f, 0.7f},
             {0.25f, 0.8f},
             {0.16f, 0.88f},
             {0.08f, 0.9f},
             {0.07f, 0.98f},
             {0.0f, 0.99f}},
            18, glm::vec2(1.0f, 0.62f), 0.5f);
    for (float sx : {-1.0f, 1.0f}) b.blob({sx * 0.22f, 0.78f, 0.0f}, {0.1f, 0.08f, 0.1f}, 10, 6);
    // The collar turned up round the neck.
    b.tube({0, 0.84f, 0.0f}, {0, 0.97f, 0.02f}, 0.11f, 0.12f, 12, false, 0.5f);
    return b.data();
}

// Corners of a frustum-shaped box: bottom `w0` by `d0` at y0, top `w1` by `d1` at y1.
void frustum(MeshBuilder& b, float y0, float y1, glm::vec2 bottom, glm::vec2 top) {
    const glm::vec3 l[4] = {{-bottom.x, y0, bottom.y},
                            {bottom.x, y0, bottom.y},
                            {bottom.x, y0, -bottom.y},
                            {-bottom.x, y0, -bottom.y}};
    const glm::vec3 u[4] = {
        {-top.x, y1, top.y}, {top.x, y1, top.y}, {top.x, y1, -top.y}, {-top.x, y1, -top.y}};
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        b.quadWorld(l[i], l[j], u[j], u[i], 0.5f);
    }
    b.quadWorld(u[0], u[1], u[2], u[3], 0.5f);
    b.quadWorld(l[3], l[2], l[1], l[0], 0.5f);
}

constexpr float kLensY = 0.22f, kLensZ = -0.155f, kLensR = 0.095f;

// The lamp housing from the neck's joint up: a tapering iron box, the lens bezel on its front,
// the cage over the glass, a vented cap and the carrying hoop.
engine::MeshData housing() {
    MeshBuilder b;
    b.tube({0, -0.02f, 0}, {0, 0.06f, 0}, 0.08f, 0.1f, 12, false, 0.5f);
    frustum(b, 0.06f, 0.4f, {0.17f, 0.15f}, {0.12f, 0.11f});
    b.box({-0.14f, 0.4f, -0.13f}, {0.14f, 0.45f, 0.13f}, 0.5f);
    b.tube({0, 0.45f, 0}, {0, 0.53f, 0}, 0.04f, 0.04f, 8, false, 0.5f);
    b.tube({0, 0.53f, 0}, {0, 0.56f, 0}, 0.075f, 0.075f, 10, true, 0.5f);
    // The bezel round the glass, standing out of the front.
    const glm::vec3 c(0, kLensY, kLensZ);
    b.tube(c + glm::vec3(0, 0, 0.02f), c - glm::vec3(0, 0, 0.045f), kLensR + 0.03f, kLensR + 0.025f, 16,
           false, 0.5f);
    // The cage: bars across the glass and a ring round them.
    for (float x : {-0.05f, 0.0f, 0.05f}) {
        const float half = std::sqrt(std::max(0.0f, (kLensR + 0.02f) * (kLensR + 0.02f) - x * x));
        b.tube({x, kLensY - half, kLensZ - 0.06f}, {x, kLensY + half, kLensZ - 0.06f}, 0.008f, 0.008f, 4,
               true, 0.5f);
    }
    b.tube({-kLensR - 0.02f, kLensY, kLensZ - 0.06f}, {kLensR + 0.02f, kLensY, kLensZ - 0.06f}, 0.008f,
           0.008f, 4, true, 0.5f);
    // The hoop over the top.
    const int n = 8;
    for (int i = 0; i < n; ++i) {
        const float a0 = glm::pi<float>() * float(i) / n, a1 = glm::pi<float>() * float(i + 1) / n;
        b.tube({0.11f * std::cos(a0), 0.45f + 0.12f * std::sin(a0), 0},
               {0.11f * std::cos(a1), 0.45f + 0.12f * std::sin(a1), 0}, 0.012f, 0.012f, 5, false, 0.5f);
    }
    // Rivets down the corners' seams on the front.
    for (float y = 0.1f; y < 0.39f; y += 0.07f) {
        const float t = (y - 0.06f) / 0.34f, w = glm::mix(0.17f, 0.12f, t), d = glm::mix(0.15f, 0.11f, t);
        for (float sx : {-1.0f, 1.0f}) b.blob({sx * (w - 0.02f), y, -d - 0.004f}, glm::vec3(0.01f), 5, 3);
    }
    return b.data();
}

// The glass: a shallow dome facing -Z.
engine::MeshData lens() {
    MeshBuilder b;
    b.push(glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0, kLensY, kLensZ - 0.01f)),
                       -glm::half_pi<float>(), glm::vec3(1, 0, 0)));
    b.lathe({{kLensR, 0.0f}, {kLensR * 0.8f, 0.025f}, {kLensR * 0.45f, 0.04f}, {kLensR * 0.12f, 0.045f}}, 16,
            glm::vec2(1.0f), 0.2f);
    b.pop();
    return b.data();
}

// A heavy glove hanging from the wrist: a broad palm, three thick curled fingers and a thumb.
engine::MeshData glove() {
    MeshBuilder b;
    b.blob({0, -0.07f, 0}, {0.06f, 0.085f, 0.032f}, 10, 8);
    b.tube({0, 0.02f, 0}, {0, -0.03f, 0}, 0.055f, 0.058f, 10, true, 0.5f);
    for (int f = 0; f < 3; ++f) {
        const float x = -0.035f + 0.035f * float(f);
        glm::vec3 p(x, -0.14f, 0.0f);
        glm::vec3 dir = glm::normalize(glm::vec3(x * 0.8f, -1.0f, 0.0f));
        float r = 0.02f;
        for (int seg = 0; seg < 3; ++seg) {
            const glm::vec3 q = p + dir * 0.055f;
            b.tube(p, q, r, r * 0.9f, 6, seg == 2, 0.5f);
            b.blob(q, glm::vec3(r * 0.9f), 6, 4);
            p = q;
            r *= 0.9f;
            dir = glm::normalize(dir + glm::vec3(0.0f, 0.0f, -0.45f));
        }
    }
    b.tube({0.055f, -0.05f, -0.01f}, {0.08f, -0.12f, -0.04f}, 0.02f, 0.016f, 6, true, 0.5f);
    return b.data();
}

}  // namespace

void addLampheadMeshes(std::vector<MeshRecipe>& out) {
    out.push_back({"fig_lamp_coat", coat()});
    out.push_back({"fig_lamp_housing", housing()});
    out.push_back({"fig_lamp_lens", lens()});
    out.push_back({"fig_lamp_glove", glove()});
}

}  // namespace meshes
