// What the player holds: each gun of the maps with the hands that hold it, the bare fist and the
// grenade. One mesh each, painted from the "held" picture. In the gun's frame: x right, y up,
// the barrel along -z; the bore's axis is at y = 0.03.
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/meshes/HeldPiece.h"
#include "content/meshes/MeshArt.h"

namespace meshes {
namespace {

using held::Surface;
using Hand = HeldPiece::Hand;

constexpr float kBore = 0.03f;
// Where a handgun sits above and ahead of a long gun's place in the hand; its muzzle in the
// gun's template moves with it.
constexpr glm::vec3 kHandgunLift{0.0f, 0.035f, -0.02f};

glm::mat4 tilt(glm::vec3 at, float degreesX) {
    return glm::rotate(glm::translate(glm::mat4(1.0f), at), glm::radians(degreesX), glm::vec3(1, 0, 0));
}

glm::vec3 along(float degreesX, glm::vec3 v) {
    return glm::vec3(glm::rotate(glm::mat4(1.0f), glm::radians(degreesX), glm::vec3(1, 0, 0)) *
                     glm::vec4(v, 0));
}

// A handgun is held higher in the view than a long gun: its whole mesh moves by `by`.
engine::MeshData raised(const engine::MeshData& m, glm::vec3 by) {
    MeshBuilder b;
    b.push(glm::translate(glm::mat4(1.0f), by));
    b.append(m);
    return b.data();
}

void box(HeldPiece& g, Surface s, glm::vec3 lo, glm::vec3 hi) {
    g.part(s, [&](MeshBuilder& b) { b.box(lo, hi, 1.0f); });
}

void rod(HeldPiece& g, Surface s, glm::vec3 a, glm::vec3 c, float r, int segments = 10, float r2 = -1.0f) {
    g.part(s, [&](MeshBuilder& b) { b.tube(a, c, r, r2 < 0.0f ? r : r2, segments, true, 1.0f); });
}

// A pistol grip leaning back by `lean` degrees from its top at `top`.
void pistolGrip(HeldPiece& g, Surface s, glm::vec3 top, float lean, float length, float depth) {
    g.part(s, [&](MeshBuilder& b) {
        b.push(tilt(top, lean));
        b.box({-0.0135f, -length, -depth * 0.5f}, {0.0135f, 0.0f, depth * 0.5f}, 1.0f);
        // Finger grooves along the front strap.
        for (int i = 0; i < 3; ++i) {
            const float y = -0.02f - float(i) * length * 0.27f;
            b.tube({-0.012f, y, -depth * 0.5f}, {0.012f, y, -depth * 0.5f}, 0.005f, 0.005f, 6, true, 1.0f);
        }
        b.pop();
    });
}

// A trigger guard: a bent bar under the frame from `front` back to `back`.
void triggerGuard(HeldPiece& g, Surface s, float frontZ, float backZ, float topY) {
    const float depth = 0.026f;
    const std::vector<glm::vec3> path = {{0, topY, frontZ},
                                         {0, topY - depth * 0.8f, frontZ + 0.004f},
                                         {0, topY - depth, (frontZ + backZ) * 0.5f},
                                         {0, topY - depth * 0.6f, backZ}};
    for (std::size_t i = 0; i + 1 < path.size(); ++i) rod(g, s, path[i], path[i + 1], 0.0028f, 6);
    g.part(Surface::Steel, [&](MeshBuilder& b) {
        b.push(tilt({0, topY, frontZ * 0.45f + backZ * 0.55f}, 12.0f));
        b.box({-0.0025f, -0.019f, -0.003f}, {0.0025f, 0.0f, 0.003f}, 1.0f);
        b.pop();
    });
}

// Iron sights: a blade at the front, a notched leaf at the back.
void ironSights(HeldPiece& g, float topY, float frontZ, float backZ) {
    box(g, Surface::Steel, {-0.002f, topY, frontZ - 0.005f}, {0.002f, topY + 0.008f, frontZ + 0.005f});
    box(g, Surface::Steel, {-0.011f, topY, backZ}, {-0.0028f, topY + 0.008f, backZ + 0.007f});
    box(g, Surface::Steel, {0.0028f, topY, backZ}, {0.011f, topY + 0.008f, backZ + 0.007f});
    box(g, Surface::Steel, {-0.011f, topY, backZ}, {0.011f, topY + 0.003f, backZ + 0.007f});
}

// The dark bore and the lip of a barrel ending at `z`.
void muzzle(HeldPiece& g, float z, float r) {
    rod(g, Surface::Parkerized, {0, kBore, z + 0.01f}, {0, kBore, z}, r, 12);
    rod(g, Surface::Polymer, {0, kBore, z + 0.002f}, {0, kBore, z - 0.0005f}, r * 0.6f, 10);
}

// The right hand on a pistol grip whose top is at `top`, leaning back by `lean`.
Hand gripHand(glm::vec3 top, float lean) {
    Hand h;
    h.right = true;
    h.palm = top + along(lean, {0.03f, -0.045f, 0.02f});
    h.fingers = along(lean, {-0.15f, -0.1f, -1.0f});
    h.back = along(lean, {1.0f, 0.05f, 0.25f});
    h.curl = 62.0f;
    h.thumbCurl = 8.0f;
    h.thumbAcross = 55.0f;
    h.forearm = {0.45f, -0.55f, 1.0f};
    return h;
}

// The left hand under a fore-end at `z`, its fingers up the right side.
Hand supportHand(float z, float y, float halfWidth) {
    Hand h;
    h.right = false;
    h.palm = {-halfWidth * 0.3f, y - 0.028f, z};
    h.fingers = {1.0f, 0.35f, -0.15f};
    h.back = {-0.3f, -1.0f, 0.0f};
    h.curl = 55.0f;
    h.thumbCurl = 5.0f;
    h.thumbAcross = -10.0f;
    h.forearm = {-0.75f, -0.55f, 0.7f};
    h.forearmLength = 0.4f;
    return h;
}

engine::MeshData pistol() {
    HeldPiece g;
    // The slide, its grip serrations at the back, the ejection port and the barrel's end.
    box(g, Surface::Steel, {-0.0135f, 0.013f, -0.172f}, {0.0135f, 0.045f, 0.016f});
    for (int i = 0; i < 6; ++i) {
        const float z = -0.004f + 0.0042f * float(i);
        box(g, Surface::Steel, {-0.0148f, 0.018f, z}, {0.0148f, 0.041f, z + 0.002f});
    }
    box(g, Surface::Polymer, {0.001f, 0.04f, -0.075f}, {0.0138f, 0.0455f, -0.035f});
    muzzle(g, -0.174f, 0.0075f);
    ironSights(g, 0.045f, -0.163f, 0.004f);
    // The frame with its rail, the guard and trigger, the grip and the hammer.
    box(g, Surface::Polymer, {-0.0125f, -0.004f, -0.162f}, {0.0125f, 0.013f, 0.012f});
    for (int i = 0; i < 4; ++i) {
        const float z = -0.155f + 0.012f * float(i);
        box(g, Surface::Polymer, {-0.009f, -0.009f, z}, {0.009f, -0.004f, z + 0.006f});
    }
    triggerGuard(g, Surface::Polymer, -0.062f, -0.012f, -0.004f);
    pistolGrip(g, Surface::Polymer, {0.0f, -0.002f, 0.008f}, -16.0f, 0.1f, 0.04f);
    box(g, Surface::Steel, {-0.005f, 0.03f, 0.016f}, {0.005f, 0.046f, 0.024f});
    g.hand(gripHand({0.0f, -0.002f, 0.008f}, -16.0f));
    Hand left = gripHand({0.0f, -0.002f, 0.008f}, -16.0f);
    left.right = false;
    left.palm = {-0.028f, -0.058f, 0.004f};
    left.fingers = {0.35f, -0.2f, -1.0f};
    left.back = {-1.0f, -0.35f, 0.15f};
    left.curl = 70.0f;
    left.thumbAcross = 50.0f;
    left.forearm = {-0.6f, -0.6f, 0.9f};
    g.hand(left);
    return g.data();
}

engine::MeshData revolver() {
    HeldPiece g;
    // A long barrel with a rib and an ejector shroud under it, the fluted cylinder, the frame.
    rod(g, Surface::Steel, {0, kBore, -0.06f}, {0, kBore, -0.215f}, 0.0095f, 12);
    box(g, Surface::Steel, {-0.004f, kBore + 0.006f, -0.215f}, {0.004f, kBore + 0.013f, -0.05f});
    rod(g, Surface::Steel, {0, kBore - 0.014f, -0.06f}, {0, kBore - 0.014f, -0.2f}, 0.0065f, 10);
    muzzle(g, -0.218f, 0.0085f);
    g.part(Surface::Steel, [](MeshBuilder& b) {
        b.tube({0, kBore - 0.008f, -0.056f}, {0, kBore - 0.008f, -0.008f}, 0.021f, 0.021f, 18, true, 1.0f);
    });
    for (int i = 0; i < 6; ++i) {
        const float a = glm::radians(60.0f * float(i) + 30.0f);
        const glm::vec3 c(0.0215f * std::cos(a), kBore - 0.008f + 0.0215f * std::sin(a), 0.0f);
        rod(g, Surface::Parkerized, c + glm::vec3(0, 0, -0.05f), c + glm::vec3(0, 0, -0.014f), 0.0032f, 6);
    }
    box(g, Surface::Steel, {-0.011f, -0.006f, -0.062f}, {0.011f, 0.045f, -0.054f});
    box(g, Surface::Steel, {-0.011f, -0.006f, -0.01f}, {0.011f, 0.045f, 0.018f});
    box(g, Surface::Steel, {-0.011f, 0.04f, -0.062f}, {0.011f, 0.047f, 0.018f});
    box(g, Surface::Steel, {-0.011f, -0.012f, -0.062f}, {0.011f, -0.004f, 0.012f});
    // The hammer's spur and the sights.
    g.part(Surface::Steel, [](MeshBuilder& b) {
        b.push(tilt({0, 0.04f, 0.02f}, -35.0f));
        b.box({-0.004f, 0.0f, -0.004f}, {0.004f, 0.02f, 0.006f}, 1.0f);
        b.pop();
    });
    box(g, Surface::Steel, {-0.002f, kBore + 0.013f, -0.21f}, {0.002f, kBore + 0.022f, -0.195f});
    box(g, Surface::Steel, {-0.006f, 0.047f, 0.008f}, {0.006f, 0.051f, 0.016f});
    triggerGuard(g, Surface::Steel, -0.045f, 0.0f, -0.008f);
    // The walnut grip, rounded at its foot.
    pistolGrip(g, Surface::Wood, {0.0f, -0.004f, 0.018f}, -24.0f, 0.095f, 0.034f);
    g.part(Surface::Wood, [](MeshBuilder& b) {
        b.push(tilt({0.0f, -0.004f, 0.018f}, -24.0f));
        b.blob({0, -0.095f, 0}, {0.0135f, 0.012f, 0.019f}, 10, 6);
        b.pop();
    });
    g.hand(gripHand({0.0f, -0.004f, 0.018f}, -24.0f));
    Hand left = gripHand({0.0f, -0.004f, 0.018f}, -24.0f);
    left.right = false;
    left.palm = {-0.028f, -0.06f, 0.012f};
    left.fingers = {0.35f, -0.2f, -1.0f};
    left.back = {-1.0f, -0.35f, 0.15f};
    left.curl = 70.0f;
    left.forearm = {-0.6f, -0.6f, 0.9f};
    g.hand(left);
    return g.data();
}

engine::MeshData shotgun() {
    HeldPiece g;
    // The barrel over its magazine tube, a ribbed pump around the tube, a bead at the muzzle.
    rod(g, Surface::Steel, {0, kBore, -0.09f}, {0, kBore, -0.55f}, 0.011f, 14);
    rod(g, Surface::Steel, {0, kBore - 0.022f, -0.09f}, {0, kBore - 0.022f, -0.5f}, 0.009f, 12);
    box(g, Surface::Steel, {-0.006f, kBore - 0.016f, -0.51f}, {0.006f, kBore - 0.004f, -0.49f});
    muzzle(g, -0.553f, 0.012f);
    g.part(Surface::Steel, [](MeshBuilder& b) {
        b.blob({0, kBore + 0.013f, -0.54f}, glm::vec3(0.0028f), 6, 4);
    });
    g.part(Surface::Wood, [](MeshBuilder& b) {
        b.tube({0, kBore - 0.026f, -0.22f}, {0, kBore - 0.026f, -0.36f}, 0.02f, 0.02f, 14, true, 1.0f);
        for (int i = 0; i < 7; ++i) {
            const float z = -0.235f - 0.018f * float(i);
            b.tube({0, kBore - 0.026f, z}, {0, kBore - 0.026f, z - 0.008f}, 0.0215f, 0.0215f, 14, true, 1.0f);
        }
    });
    // The receiver, its ejection port, the guard, and the stock with its pistol grip.
    box(g, Surface::Parkerized, {-0.016f, -0.012f, -0.09f}, {0.016f, 0.048f, 0.07f});
    box(g, Surface::Polymer, {0.0155f, 0.018f, -0.06f}, {0.0175f, 0.04f, 0.0f});
    triggerGuard(g, Surface::Parkerized, 0.0f, 0.05f, -0.012f);
    pistolGrip(g, Surface::Wood, {0.0f, -0.008f, 0.08f}, -28.0f, 0.085f, 0.036f);
    g.part(Surface::Wood, [](MeshBuilder& b) {
        // The comb from the receiver's back, falling to the butt.
        b.push(tilt({0.0f, 0.02f, 0.07f}, 6.0f));
        b.box({-0.017f, -0.04f, 0.0f}, {0.017f, 0.025f, 0.22f}, 1.0f);
        b.box({-0.018f, -0.07f, 0.2f}, {0.018f, 0.03f, 0.24f}, 1.0f);
        b.pop();
    });
    g.hand(gripHand({0.0f, -0.008f, 0.08f}, -28.0f));
    g.hand(supportHand(-0.3f, kBore - 0.026f, 0.04f));
    return g.data();
}

engine::MeshData submachineGun() {
    HeldPiece g;
    // A square receiver, a perforated barrel shroud, a straight magazine ahead of the grip, a wire
    // stock folded along the side and a cocking knob on the left.
    box(g, Surface::Parkerized, {-0.017f, -0.005f, -0.16f}, {0.017f, 0.05f, 0.06f});
    rod(g, Surface::Parkerized, {0, kBore, -0.16f}, {0, kBore, -0.31f}, 0.014f, 12);
    for (int i = 0; i < 5; ++i) {
        const float z = -0.175f - 0.027f * float(i);
        rod(g, Surface::Polymer, {-0.0145f, kBore, z}, {0.0145f, kBore, z}, 0.004f, 6);
    }
    rod(g, Surface::Steel, {0, kBore, -0.31f}, {0, kBore, -0.33f}, 0.008f, 10);
    muzzle(g, -0.333f, 0.0085f);
    box(g, Surface::Steel, {-0.002f, 0.05f, -0.15f}, {0.002f, 0.062f, -0.14f});
    box(g, Surface::Steel, {-0.008f, 0.05f, 0.035f}, {0.008f, 0.06f, 0.05f});
    g.part(Surface::Steel, [](MeshBuilder& b) {
        b.push(tilt({0.0f, -0.005f, -0.09f}, 8.0f));
        b.box({-0.011f, -0.12f, -0.016f}, {0.011f, 0.0f, 0.016f}, 1.0f);
        b.box({-0.013f, -0.128f, -0.02f}, {0.013f, -0.12f, 0.02f}, 1.0f);
        b.pop();
    });
    rod(g, Surface::Steel, {-0.017f, 0.035f, -0.06f}, {-0.03f, 0.035f, -0.06f}, 0.004f, 6);
    g.part(Surface::Steel, [](MeshBuilder& b) {
        b.blob({-0.032f, 0.035f, -0.06f}, glm::vec3(0.006f), 8, 6);
    });
    rod(g, Surface::Steel, {0.019f, 0.0f, 0.06f}, {0.019f, 0.0f, -0.12f}, 0.003f, 6);
    rod(g, Surface::Steel, {0.019f, 0.03f, 0.06f}, {0.019f, 0.03f, -0.12f}, 0.003f, 6);
    triggerGuard(g, Surface::Parkerized, -0.02f, 0.025f, -0.005f);
    pistolGrip(g, Surface::Polymer, {0.0f, -0.003f, 0.035f}, -18.0f, 0.095f, 0.036f);
    g.hand(gripHand({0.0f, -0.003f, 0.035f}, -18.0f));
    // The left hand holds the magazine's neck.
    Hand left = supportHand(-0.1f, -0.03f, 0.03f);
    left.fingers = {1.0f, 0.0f, -0.2f};
    left.back = {-0.6f, -0.2f, -0.8f};
    left.palm = {-0.03f, -0.035f, -0.085f};
    g.hand(left);
    return g.data();
}

engine::MeshData rifle() {
    HeldPiece g;
    // A long barrel in a walnut stock, a scope on two rings, the bolt handle on the right.
    rod(g, Surface::Steel, {0, kBore, -0.12f}, {0, kBore, -0.7f}, 0.0105f, 14, 0.008f);
    muzzle(g, -0.703f, 0.0085f);
    box(g, Surface::Steel, {-0.013f, 0.012f, -0.12f}, {0.013f, 0.048f, 0.07f});
    g.part(Surface::Steel, [](MeshBuilder& b) {
        // The scope: bells at both ends of a slim tube, turrets in the middle.
        b.push(glm::rotate(glm::translate(glm::mat4(1.0f), {0, 0.085f, 0.07f}), glm::radians(-90.0f),
                           glm::vec3(1, 0, 0)));
        b.lathe({{0.002f, 0.0f},
                 {0.019f, 0.0f},
                 {0.02f, 0.04f},
                 {0.0135f, 0.07f},
                 {0.0125f, 0.17f},
                 {0.0135f, 0.2f},
                 {0.023f, 0.25f},
                 {0.024f, 0.29f},
                 {0.002f, 0.29f}},
                16);
        b.pop();
        b.tube({0, 0.098f, -0.05f}, {0, 0.106f, -0.05f}, 0.008f, 0.008f, 10, true, 1.0f);
        b.tube({0.012f, 0.085f, -0.05f}, {0.02f, 0.085f, -0.05f}, 0.008f, 0.008f, 10, true, 1.0f);
        for (float z : {0.0f, -0.1f})
            b.box({-0.006f, 0.045f, z - 0.008f}, {0.006f, 0.075f, z + 0.008f}, 1.0f);
    });
    rod(g, Surface::Polymer, {0, 0.085f, -0.221f}, {0, 0.085f, -0.2205f}, 0.019f, 14);
    rod(g, Surface::Steel, {0.013f, 0.03f, 0.04f}, {0.045f, 0.005f, 0.045f}, 0.0035f, 6);
    g.part(Surface::Steel, [](MeshBuilder& b) { b.blob({0.047f, 0.003f, 0.045f}, glm::vec3(0.008f), 8, 6); });
    g.part(Surface::Wood, [](MeshBuilder& b) {
        // The fore-end under the barrel, the action's bed, the wrist and the butt.
        b.box({-0.017f, -0.012f, -0.46f}, {0.017f, 0.022f, -0.12f}, 1.0f);
        b.box({-0.019f, -0.03f, -0.12f}, {0.019f, 0.016f, 0.08f}, 1.0f);
        b.push(tilt({0.0f, -0.01f, 0.08f}, -14.0f));
        b.box({-0.016f, -0.045f, 0.0f}, {0.016f, 0.02f, 0.09f}, 1.0f);
        b.pop();
        b.box({-0.019f, -0.085f, 0.17f}, {0.019f, 0.03f, 0.3f}, 1.0f);
        b.push(tilt({0.0f, -0.03f, 0.08f}, 8.0f));
        b.box({-0.018f, -0.035f, 0.0f}, {0.018f, 0.045f, 0.12f}, 1.0f);
        b.pop();
    });
    box(g, Surface::Polymer, {-0.02f, -0.09f, 0.29f}, {0.02f, 0.032f, 0.305f});
    triggerGuard(g, Surface::Steel, 0.02f, 0.065f, -0.03f);
    g.hand(gripHand({0.0f, -0.012f, 0.1f}, -30.0f));
    g.hand(supportHand(-0.3f, -0.012f, 0.034f));
    return g.data();
}

engine::MeshData assaultRifle() {
    HeldPiece g;
    // Upper and lower receivers, a ribbed handguard, barrel and flash hider, front sight post,
    // carry rail, a curved magazine, the grip, the buffer tube and the stock.
    box(g, Surface::Parkerized, {-0.015f, 0.012f, -0.14f}, {0.015f, 0.05f, 0.06f});
    box(g, Surface::Parkerized, {-0.014f, -0.015f, -0.1f}, {0.014f, 0.012f, 0.05f});
    for (int i = 0; i < 10; ++i) {
        const float z = -0.13f + 0.018f * float(i);
        box(g, Surface::Parkerized, {-0.008f, 0.05f, z}, {0.008f, 0.056f, z + 0.01f});
    }
    g.part(Surface::Polymer, [](MeshBuilder& b) {
        b.tube({0, kBore - 0.004f, -0.14f}, {0, kBore - 0.004f, -0.33f}, 0.022f, 0.021f, 12, true, 1.0f);
        for (int i = 0; i < 6; ++i) {
            const float z = -0.16f - 0.028f * float(i);
            b.box({-0.0225f, kBore - 0.004f, z}, {0.0225f, kBore + 0.006f, z - 0.012f}, 1.0f);
        }
    });
    rod(g, Surface::Parkerized, {0, kBore, -0.33f}, {0, kBore, -0.46f}, 0.0075f, 10);
    rod(g, Surface::Parkerized, {0, kBore, -0.46f}, {0, kBore, -0.5f}, 0.0095f, 8);
    muzzle(g, -0.503f, 0.0095f);
    g.part(Surface::Parkerized, [](MeshBuilder& b) {
        b.box({-0.004f, kBore, -0.37f}, {0.004f, kBore + 0.045f, -0.355f}, 1.0f);
        b.box({-0.0015f, kBore + 0.045f, -0.365f}, {0.0015f, kBore + 0.055f, -0.36f}, 1.0f);
    });
    box(g, Surface::Parkerized, {-0.009f, 0.056f, 0.03f}, {0.009f, 0.07f, 0.05f});
    g.part(Surface::Steel, [](MeshBuilder& b) {
        for (int i = 0; i < 5; ++i) {
            b.push(tilt({0.0f, -0.015f - 0.024f * float(i), -0.075f - 0.006f * float(i * i)},
                        6.0f + 6.0f * float(i)));
            b.box({-0.011f, -0.025f, -0.018f}, {0.011f, 0.0f, 0.018f}, 1.0f);
            b.pop();
        }
    });
    triggerGuard(g, Surface::Parkerized, -0.03f, 0.02f, -0.015f);
    pistolGrip(g, Surface::Polymer, {0.0f, -0.013f, 0.035f}, -22.0f, 0.09f, 0.034f);
    rod(g, Surface::Parkerized, {0, 0.025f, 0.06f}, {0, 0.025f, 0.23f}, 0.013f, 12);
    g.part(Surface::Polymer, [](MeshBuilder& b) {
        b.box({-0.017f, -0.035f, 0.13f}, {0.017f, 0.045f, 0.25f}, 1.0f);
        b.box({-0.018f, -0.05f, 0.24f}, {0.018f, 0.048f, 0.26f}, 1.0f);
    });
    g.hand(gripHand({0.0f, -0.013f, 0.035f}, -22.0f));
    g.hand(supportHand(-0.25f, kBore - 0.01f, 0.044f));
    return g.data();
}

engine::MeshData launcher() {
    HeldPiece g;
    // A shoulder-fired tube: the warhead's nose at the mouth, bands, a front and a rear grip and
    // an optical sight on the left.
    g.part(Surface::Olive, [](MeshBuilder& b) {
        b.tube({0, kBore, 0.2f}, {0, kBore, -0.42f}, 0.045f, 0.045f, 20, false, 1.0f);
        b.tube({0, kBore, -0.42f}, {0, kBore, -0.45f}, 0.045f, 0.052f, 20, false, 1.0f);
        b.tube({0, kBore, 0.2f}, {0, kBore, 0.24f}, 0.045f, 0.055f, 20, false, 1.0f);
    });
    g.part(Surface::Polymer, [](MeshBuilder& b) {
        // The inside of the tube, seen past its rims.
        b.tube({0, kBore, -0.45f}, {0, kBore, -0.4f}, 0.05f, 0.043f, 20, false, 1.0f);
        for (float z : {-0.36f, -0.1f, 0.12f})
            b.tube({0, kBore, z}, {0, kBore, z - 0.02f}, 0.048f, 0.048f, 20, true, 1.0f);
    });
    g.part(Surface::Olive, [](MeshBuilder& b) {
        b.push(glm::rotate(glm::translate(glm::mat4(1.0f), {0, kBore, -0.4f}), glm::radians(-90.0f),
                           glm::vec3(1, 0, 0)));
        b.lathe({{0.0f, 0.07f}, {0.012f, 0.065f}, {0.03f, 0.04f}, {0.038f, 0.0f}}, 16);
        b.pop();
    });
    box(g, Surface::Parkerized, {-0.075f, 0.04f, -0.08f}, {-0.045f, 0.075f, 0.02f});
    rod(g, Surface::Polymer, {-0.06f, 0.058f, -0.081f}, {-0.06f, 0.058f, -0.083f}, 0.011f, 10);
    rod(g, Surface::Polymer, {-0.06f, 0.058f, 0.021f}, {-0.06f, 0.058f, 0.023f}, 0.011f, 10);
    pistolGrip(g, Surface::Polymer, {0.0f, -0.012f, 0.0f}, -16.0f, 0.095f, 0.036f);
    pistolGrip(g, Surface::Polymer, {0.0f, -0.012f, -0.2f}, -6.0f, 0.085f, 0.032f);
    box(g, Surface::Parkerized, {-0.012f, -0.02f, -0.06f}, {0.012f, -0.012f, 0.03f});
    triggerGuard(g, Surface::Parkerized, -0.045f, -0.005f, -0.02f);
    g.hand(gripHand({0.0f, -0.012f, 0.0f}, -16.0f));
    Hand left = gripHand({0.0f, -0.012f, -0.2f}, -6.0f);
    left.right = false;
    left.palm = {-0.028f, -0.055f, -0.19f};
    left.fingers = {0.25f, -0.1f, -1.0f};
    left.back = {-1.0f, 0.0f, 0.1f};
    left.forearm = {-0.65f, -0.55f, 0.8f};
    left.forearmLength = 0.45f;
    g.hand(left);
    return g.data();
}

engine::MeshData fist() {
    HeldPiece g;
    Hand h;
    h.right = true;
    h.palm = {0.0f, 0.0f, -0.02f};
    h.fingers = {-0.05f, 0.1f, -1.0f};
    h.back = {0.35f, 1.0f, 0.0f};
    h.curl = 92.0f;
    h.thumbCurl = 25.0f;
    h.thumbAcross = 50.0f;
    h.forearm = {0.25f, -0.35f, 1.0f};
    h.forearmLength = 0.4f;
    g.hand(h);
    return g.data();
}

engine::MeshData grenade() {
    HeldPiece g;
    // A ribbed egg of a body, the fuse's head, its spoon and the pin's ring. Centred on the body.
    g.part(Surface::Olive, [](MeshBuilder& b) {
        b.lathe({{0.002f, -0.045f},
                 {0.02f, -0.042f},
                 {0.03f, -0.03f},
                 {0.033f, -0.01f},
                 {0.032f, 0.01f},
                 {0.027f, 0.03f},
                 {0.015f, 0.042f},
                 {0.012f, 0.046f}},
                16);
        for (int i = 0; i < 3; ++i) {
            const float y = -0.024f + 0.018f * float(i);
            const float r = (i == 1 ? 0.0335f : 0.0315f);
            b.tube({0, y - 0.002f, 0}, {0, y + 0.002f, 0}, r, r, 16, false, 1.0f);
        }
    });
    g.part(Surface::Steel, [](MeshBuilder& b) {
        b.tube({0, 0.044f, 0}, {0, 0.06f, 0}, 0.011f, 0.01f, 10, true, 1.0f);
        b.push(tilt({0.0f, 0.058f, 0.008f}, 0.0f));
        b.box({-0.006f, -0.002f, 0.0f}, {0.006f, 0.003f, 0.02f}, 1.0f);
        b.box({-0.006f, -0.055f, 0.02f}, {0.006f, 0.003f, 0.026f}, 1.0f);
        b.pop();
        // The ring: a loop of short bars.
        const int n = 10;
        for (int i = 0; i < n; ++i) {
            const float a0 = glm::two_pi<float>() * float(i) / float(n),
                        a1 = glm::two_pi<float>() * float(i + 1) / float(n);
            const glm::vec3 c(-0.022f, 0.056f, 0.0f);
            b.tube(c + 0.012f * glm::vec3(std::cos(a0), std::sin(a0), 0),
                   c + 0.012f * glm::vec3(std::cos(a1), std::sin(a1), 0), 0.0018f, 0.0018f, 5, true, 1.0f);
        }
    });
    return g.data();
}

// The left hand just after it let a grenade go: open, the fingers loose.
engine::MeshData throwingHand() {
    HeldPiece g;
    Hand h;
    h.right = false;
    h.palm = {0.0f, 0.0f, 0.0f};
    h.fingers = {0.1f, 0.2f, -1.0f};
    h.back = {-0.3f, 1.0f, 0.0f};
    h.curl = 18.0f;
    h.thumbCurl = 5.0f;
    h.thumbAcross = 10.0f;
    h.forearm = {-0.35f, -0.45f, 1.0f};
    h.forearmLength = 0.45f;
    g.hand(h);
    return g.data();
}

}  // namespace

void addHeldMeshes(std::vector<MeshRecipe>& out) {
    out.push_back({"held_pistol", raised(pistol(), kHandgunLift)});
    out.push_back({"held_revolver", raised(revolver(), kHandgunLift)});
    out.push_back({"held_shotgun", shotgun()});
    out.push_back({"held_smg", submachineGun()});
    out.push_back({"held_rifle", rifle()});
    out.push_back({"held_carbine", assaultRifle()});
    out.push_back({"held_launcher", launcher()});
    out.push_back({"held_fist", fist()});
    out.push_back({"held_grenade", grenade()});
    out.push_back({"held_throw", throwingHand()});
}

}  // namespace meshes
