#include "content/meshes/HeldPiece.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace meshes {
namespace {

// A mirrored repeat: 0 at even whole numbers, 1 at odd ones, linear between. Folding rather than
// wrapping keeps every triangle inside its cell, whichever way its corners fall.
float fold(float x) {
    return std::abs(x * 0.5f - std::floor(x * 0.5f) - 0.5f) * 2.0f;
}

// Projects each new vertex along the axis its normal leans on most. Wood grain runs along u, so
// the long axis of a gun (z) goes to u wherever a face allows.
void paint(engine::MeshData& m, std::size_t from, held::Surface surface) {
    const glm::vec2 origin = held::cellOrigin(surface);
    // A margin of a few texels keeps the filtering from reaching the neighbouring cell.
    const glm::vec2 margin = held::kCellSize * 0.04f;
    for (std::size_t i = from; i < m.positions.size(); ++i) {
        const glm::vec3 p = m.positions[i] * HeldPiece::kDensity;
        const glm::vec3 n = glm::abs(m.normals[i]);
        glm::vec2 t;
        if (n.x >= n.y && n.x >= n.z)
            t = {p.z, p.y};
        else if (n.y >= n.z)
            t = {p.z, p.x};
        else
            t = {p.x, p.y};
        m.uvs[i] = origin + margin + glm::vec2(fold(t.x), fold(t.y)) * (held::kCellSize - 2.0f * margin);
    }
}

glm::mat4 frameOf(glm::vec3 origin, glm::vec3 y, glm::vec3 z) {
    y = glm::normalize(y);
    glm::vec3 x = glm::normalize(glm::cross(y, z));
    z = glm::cross(x, y);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(x, 0.0f);
    m[1] = glm::vec4(y, 0.0f);
    m[2] = glm::vec4(z, 0.0f);
    m[3] = glm::vec4(origin, 1.0f);
    return m;
}

// Turns `v` about the axis `axis` by `degrees`.
glm::vec3 turn(glm::vec3 v, glm::vec3 axis, float degrees) {
    return glm::vec3(glm::rotate(glm::mat4(1.0f), glm::radians(degrees), axis) * glm::vec4(v, 0.0f));
}

}  // namespace

void HeldPiece::part(held::Surface surface, const std::function<void(MeshBuilder&)>& build) {
    const std::size_t from = b_.data().positions.size();
    build(b_);
    paint(b_.data(), from, surface);
}

void HeldPiece::hand(const Hand& h) {
    // In the hand's own frame: x across the knuckles, y along straight fingers, z out of the back.
    const glm::mat4 frame = frameOf(h.palm, h.fingers, h.back);
    const float side = h.right ? 1.0f : -1.0f;  // the thumb lies at -x on a right hand
    const float palmLength = 0.08f, palmWidth = 0.074f;
    part(held::Surface::Skin, [&](MeshBuilder& b) {
        b.push(frame);
        // The palm, thicker at the heel.
        b.blob({0, 0, 0}, {palmWidth * 0.5f, palmLength * 0.55f, 0.019f}, 10, 8, [](glm::vec3 p) {
            return glm::vec3(p.x * (1.0f + 0.1f * p.y), p.y, p.z * (1.0f - 0.25f * p.y));
        });
        // Four fingers from the knuckles, each of three bones bending towards the palm (-z).
        const float lengths[4] = {0.088f, 0.096f, 0.09f, 0.072f};
        for (int f = 0; f < 4; ++f) {
            const float across = side * (-0.027f + 0.018f * float(f));
            glm::vec3 p(across, palmLength * 0.5f, 0.002f);
            glm::vec3 dir(across * 0.4f, 1.0f, 0.0f);
            dir = glm::normalize(dir);
            float r = 0.0095f - 0.0008f * float(f == 3);
            const float bones[3] = {0.45f, 0.3f, 0.25f};
            for (int bone = 0; bone < 3; ++bone) {
                dir = glm::normalize(turn(dir, {1, 0, 0}, -h.curl * (bone == 0 ? 0.8f : 1.0f)));
                const glm::vec3 q = p + dir * (lengths[f] * bones[bone]);
                b.tube(p, q, r, r * 0.88f, 6, bone == 2, 1.0f);
                b.blob(p, glm::vec3(r * 1.05f), 6, 4);
                p = q;
                r *= 0.88f;
            }
            b.blob(p, glm::vec3(r), 6, 4);
        }
        // The thumb from the heel of the palm, out to the side and forwards.
        glm::vec3 p(side * -palmWidth * 0.42f, -palmLength * 0.2f, -0.006f);
        glm::vec3 dir = glm::normalize(glm::vec3(side * -0.6f, 0.8f, -0.2f));
        dir = glm::normalize(turn(dir, {0, 0, 1}, -side * h.thumbAcross));
        float r = 0.0105f;
        const float bones[3] = {0.032f, 0.026f, 0.022f};
        for (int bone = 0; bone < 3; ++bone) {
            const glm::vec3 q = p + dir * bones[bone];
            b.tube(p, q, r, r * 0.88f, 6, bone == 2, 1.0f);
            b.blob(p, glm::vec3(r * 1.05f), 6, 4);
            p = q;
            r *= 0.88f;
            dir = glm::normalize(turn(dir, glm::cross(dir, glm::vec3(0, 0, -1)), h.thumbCurl));
        }
        b.blob(p, glm::vec3(r), 6, 4);
        b.pop();
    });
    // The wrist and the forearm, in the held object's frame.
    const glm::vec3 wrist = glm::vec3(frame * glm::vec4(0.0f, -palmLength * 0.55f, -0.002f, 1.0f));
    const glm::vec3 arm = glm::normalize(h.forearm);
    const glm::vec3 cuff = wrist + arm * 0.07f, elbow = wrist + arm * h.forearmLength;
    part(held::Surface::Skin, [&](MeshBuilder& b) {
        b.tube(wrist + arm * -0.01f, cuff + arm * 0.01f, 0.025f, 0.029f, 10, false, 1.0f);
    });
    part(held::Surface::Sleeve, [&](MeshBuilder& b) {
        // A loose cuff, then the sleeve widening towards the elbow.
        b.tube(cuff, cuff + arm * 0.02f, 0.036f, 0.041f, 12, true, 1.0f);
        b.tube(cuff + arm * 0.02f, elbow, 0.04f, 0.05f, 12, true, 1.0f);
    });
}

}  // namespace meshes
