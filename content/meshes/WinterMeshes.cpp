// The winter forest: drifted snow ground, the frozen lake with its hole, pines, rocks, the cabin,
// a woodpile, rail fences and the dead wood lying about. Everything that shows bark, needles or
// snow on branches shares one picture ("winter_pine_atlas") and one material, so a whole forest is drawn
// in a few calls.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/meshes/MeshArt.h"
#include "content/meshes/MeshBuilder.h"

namespace meshes {
namespace {

constexpr float kTau = glm::two_pi<float>();

// Regions of the pine atlas (u ranges, each spanning the picture's whole height).
constexpr glm::vec2 kBark{0.01f, 0.24f}, kNeedles{0.26f, 0.49f}, kSnowOnNeedles{0.51f, 0.99f};

using PosFn = std::function<glm::vec3(float s, float t)>;
using UvFn = std::function<glm::vec2(float s, float t)>;
using SkipFn = std::function<bool(float s, float t)>;

// A surface sampled on a grid of `rows` x `cols` cells, s and t running 0-1 over it. Normals come
// from the surface's own derivatives, cross(d/dt, d/ds): callers order s and t so that this
// points out of the surface's visible side. `skip` leaves cells out (holes).
engine::MeshData surface(int rows, int cols, const PosFn& pos, const UvFn& uv, const SkipFn& skip = nullptr) {
    engine::MeshData m;
    const float e = 1e-3f;
    auto normalAt = [&](float s, float t) {
        for (float nudge : {0.0f, 0.02f, -0.02f}) {
            const float ss = std::clamp(s + nudge, 0.0f, 1.0f);
            const glm::vec3 dt = pos(ss, t + e) - pos(ss, t - e);
            const glm::vec3 ds = pos(std::min(ss + e, 1.0f), t) - pos(std::max(ss - e, 0.0f), t);
            const glm::vec3 n = glm::cross(dt, ds);
            if (glm::dot(n, n) > 1e-24f) return glm::normalize(n);
        }
        return glm::vec3(0, 1, 0);
    };
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= cols; ++j) {
            const float s = float(i) / float(rows), t = float(j) / float(cols);
            m.positions.push_back(pos(s, t));
            m.normals.push_back(normalAt(s, t));
            m.uvs.push_back(uv(s, t));
        }
    const auto stride = std::uint32_t(cols + 1);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            if (skip && skip((float(i) + 0.5f) / float(rows), (float(j) + 0.5f) / float(cols))) continue;
            const std::uint32_t a = std::uint32_t(i) * stride + std::uint32_t(j), b = a + 1, d = a + stride,
                                c = d + 1;
            m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
        }
    return m;
}

glm::vec3 ccw(float t) {  // round the Y axis, counter-clockwise seen from above
    return {std::cos(kTau * t), 0.0f, std::sin(kTau * t)};
}

float hash(int i, int salt) {
    std::uint32_t h = std::uint32_t(i) * 747796405u + std::uint32_t(salt) * 2891336453u + 12345u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return float(h & 0xffffffu) / float(0xffffff);
}

// Soft drifts that repeat every 20 m in both directions, 0 to about a quarter metre high, so
// that tiles laid side by side meet without a step.
float drift(float x, float z) {
    const float k = kTau / 20.0f;
    float f = 0.45f + 0.25f * std::sin(k * x + 0.7f) * std::cos(2.0f * k * z + 1.3f);
    f += 0.16f * std::sin(k * (2.0f * x + z) + 2.1f) + 0.1f * std::sin(k * (3.0f * x - 2.0f * z) + 0.4f);
    f += 0.05f * std::sin(k * (7.0f * x + 5.0f * z)) * std::cos(k * (4.0f * x - 6.0f * z));
    return 0.26f * glm::smoothstep(0.35f, 0.95f, f);
}

constexpr float kTile = 20.0f, kSnowSpan = 5.0f;

engine::MeshData snowGround() {
    const float h = kTile / 2;
    return surface(
        24, 24,
        [=](float s, float t) {
            const float x = -h + kTile * s, z = -h + kTile * t;
            return glm::vec3(x, drift(x, z), z);
        },
        [=](float s, float t) { return glm::vec2(s, t) * (kTile / kSnowSpan); });
}

// The frozen lake, in the frame of its own ground piece (40 m along X, 20 m along Z).
constexpr float kLakeX = 40.0f, kLakeZ = 20.0f;
constexpr glm::vec2 kLakeRadii{13.5f, 7.0f};
const glm::vec3 kHole{4.5f, 0.0f, 1.0f};
constexpr glm::vec2 kHoleRadii{2.3f, 1.9f};
constexpr float kIceY = 0.025f;

// Distance from the lake's centre to its shore in the direction `a`.
float shoreRadius(float a) {
    const glm::vec2 d(std::cos(a), std::sin(a));
    const float ellipse = 1.0f / std::sqrt(d.x * d.x / (kLakeRadii.x * kLakeRadii.x) +
                                           d.y * d.y / (kLakeRadii.y * kLakeRadii.y));
    return ellipse * (1.0f + 0.06f * std::sin(3.0f * a + 0.5f) + 0.04f * std::sin(7.0f * a + 1.9f));
}
bool onLake(glm::vec2 p) {
    return glm::length(p) < shoreRadius(std::atan2(p.y, p.x));
}
float holeRadius(float a) {
    const glm::vec2 d(std::cos(a), std::sin(a));
    const float ellipse = 1.0f / std::sqrt(d.x * d.x / (kHoleRadii.x * kHoleRadii.x) +
                                           d.y * d.y / (kHoleRadii.y * kHoleRadii.y));
    return ellipse * (1.0f + 0.04f * std::sin(5.0f * a + 0.3f) + 0.03f * std::sin(11.0f * a));
}
// From the hole's centre in the direction `a`, how far the ice reaches.
float iceReach(float a) {
    const glm::vec2 h(kHole.x, kHole.z), d(std::cos(a), std::sin(a));
    float lo = 0.0f, hi = 30.0f;
    for (int i = 0; i < 30; ++i) {
        const float mid = 0.5f * (lo + hi);
        (onLake(h + d * mid) ? lo : hi) = mid;
    }
    return lo;
}

// The ground beyond the edge, under the wall of trees: flat, as nobody walks there.
engine::MeshData flatGround() {
    MeshBuilder b;
    const float h = kTile / 2;
    b.quadWorld({-h, 0.1f, h}, {h, 0.1f, h}, {h, 0.1f, -h}, {-h, 0.1f, -h}, kSnowSpan);
    return b.data();
}

engine::MeshData lakeGround() {
    const float hx = kLakeX / 2, hz = kLakeZ / 2;
    // Flat under the lake and its bank, the common drifts towards the edges of the piece.
    auto height = [](float x, float z) {
        const float d = glm::length(glm::vec2(x / (kLakeRadii.x + 2.3f), z / (kLakeRadii.y + 1.5f)));
        return drift(x, z) * glm::smoothstep(1.0f, 1.15f, d);
    };
    return surface(
        48, 24,
        [=](float s, float t) {
            const float x = -hx + kLakeX * s, z = -hz + kLakeZ * t;
            return glm::vec3(x, height(x, z), z);
        },
        [=](float s, float t) { return glm::vec2(s * kLakeX, t * kLakeZ) / kSnowSpan; },
        [=](float s, float t) {
            const float x = -hx + kLakeX * s, z = -hz + kLakeZ * t;
            return std::abs(x - kHole.x) < 2.8f && std::abs(z - kHole.z) < 2.4f;
        });
}

// The ice from the rim of the hole out to the shore, and the edge of the ice round the hole,
// where it shows how thick it is.
engine::MeshData lakeIce() {
    MeshBuilder b;
    b.append(surface(
        6, 72,
        [](float s, float t) {
            const float a = kTau * t;
            const float r = glm::mix(holeRadius(a), iceReach(a) + 0.25f, std::pow(s, 1.4f));
            return kHole + glm::vec3(std::cos(a) * r, kIceY, std::sin(a) * r);
        },
        [](float s, float t) {
            const float a = kTau * t;
            const float r = glm::mix(holeRadius(a), iceReach(a) + 0.25f, std::pow(s, 1.4f));
            return glm::vec2(kHole.x + std::cos(a) * r, kHole.z + std::sin(a) * r) / 6.0f;
        }));
    b.append(surface(
        2, 72,
        [](float s, float t) {
            const float a = kTau * t, r = holeRadius(a);
            return kHole + glm::vec3(std::cos(a) * r, glm::mix(-0.45f, kIceY, s), std::sin(a) * r);
        },
        [](float s, float t) { return glm::vec2(t * 4.0f, s * 0.1f); }));
    return b.data();
}

// Black water standing in the hole, a little below the ice.
engine::MeshData lakeHoleWater() {
    return surface(
        4, 48,
        [](float s, float t) {
            const float a = kTau * t, r = (0.05f + 0.95f * s) * (holeRadius(a) + 0.05f);
            return kHole + glm::vec3(std::cos(a) * r, -0.28f, std::sin(a) * r);
        },
        [](float s, float t) { return glm::vec2(s, t); });
}

// A bank of snow round the shore: it rises from the ice to a soft lip and falls away outside.
engine::MeshData lakeBank() {
    const float rows[][2] = {{-0.4f, kIceY + 0.005f}, {0.15f, 0.14f}, {0.8f, 0.1f}, {1.8f, 0.0f}};
    return surface(
        3, 96,
        [&](float s, float t) {
            const int i = std::min(int(s * 3.0f + 0.001f), 2);
            const float f = s * 3.0f - float(i);
            const float off = glm::mix(rows[i][0], rows[i + 1][0], f);
            const float y = glm::mix(rows[i][1], rows[i + 1][1], glm::smoothstep(0.0f, 1.0f, f));
            const float a = kTau * t, r = shoreRadius(a) + off;
            return glm::vec3(std::cos(a) * r, y + 0.04f * std::sin(13.0f * a) * std::sin(s * 3.14159f),
                             std::sin(a) * r);
        },
        [&](float s, float t) {
            const float a = kTau * t, r = shoreRadius(a) + glm::mix(-0.4f, 1.8f, s);
            return glm::vec2(std::cos(a) * r, std::sin(a) * r) / kSnowSpan;
        });
}

// A branch of bark from `a` to `b` (radii `ra`, `rb`), mapped into the bark of the pine atlas.
void barkTube(MeshBuilder& mb, glm::vec3 a, glm::vec3 b, float ra, float rb, int segs, bool caps,
              float rowLength = 0.8f) {
    const glm::vec3 axis = b - a;
    const float len = glm::length(axis);
    if (len < 1e-4f) return;
    const glm::vec3 dir = axis / len;
    const glm::vec3 helper = std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(helper, dir)), z = glm::cross(dir, x);
    // (x, dir, z) is a left-handed frame, so turning from x towards z runs clockwise seen from
    // the end of `dir`: with s along `dir`, the side then faces outwards.
    mb.append(surface(
        std::max(1, int(len / rowLength)), segs,
        [=](float s, float t) {
            const float ang = kTau * t;
            return a + dir * (len * s) + (x * std::cos(ang) + z * std::sin(ang)) * glm::mix(ra, rb, s);
        },
        [=](float s, float t) { return glm::vec2(glm::mix(kBark.x, kBark.y, t), s * len / 2.0f); }));
    if (!caps) return;
    for (int end = 0; end < 2; ++end) {
        std::vector<glm::vec3> ring;
        const glm::vec3 c = end ? b : a;
        const float r = end ? rb : ra;
        for (int i = 0; i < segs; ++i) {
            const float ang = kTau * float(i) / float(segs) * (end ? -1.0f : 1.0f);
            ring.push_back(c + (x * std::cos(ang) + z * std::sin(ang)) * r);
        }
        mb.fanRegion(ring, {kBark.x + 0.02f, 0.3f}, {kBark.y - 0.02f, 0.5f});
    }
}

struct PineShape {
    float height;
    float radius;  ///< of the lowest tier
    int tiers;
    int segments;
    int topRows;
    float lowest;  ///< height of the lowest tier's rim
    int seed;
    int trunkSegments = 8;
    float trunkRow = 0.8f;  ///< metres of trunk per ring of facets
};

// The same spruce with fewer facets, for far away: its tiers, outline and snow stay where they
// were. Level 1 has about half the triangles, level 2 about a quarter.
PineShape coarser(PineShape p, int level) {
    p.segments = std::max(5, p.segments * (level == 1 ? 5 : 3) / 8);
    p.topRows = level == 1 ? std::max(1, p.topRows - 1) : 1;
    p.trunkSegments = level == 1 ? 5 : 4;
    p.trunkRow = level == 1 ? 2.5f : 100.0f;
    return p;
}

// A snow-laden spruce: a tapering trunk and drooping tiers of branches, snow on each tier's top,
// dark needles beneath, the rim ragged where the branch tips hang.
void pine(MeshBuilder& mb, const PineShape& p) {
    barkTube(mb, {0, -0.1f, 0}, {0, p.height * 0.9f, 0}, 0.05f + 0.022f * p.height, 0.03f, p.trunkSegments,
             false, p.trunkRow);
    for (int k = 0; k < p.tiers; ++k) {
        const float f = float(k) / float(p.tiers);
        const float rimY = glm::mix(p.lowest, p.height * 0.86f, std::pow(f, 0.9f));
        const float tierH = (p.height - p.lowest) / float(p.tiers) * 1.9f;
        const float radius = p.radius * std::pow(1.0f - f, 0.85f) + 0.3f;
        const float branches = 6.0f + float((p.seed + k) % 3);
        const float phase = hash(p.seed * 17 + k, 1);
        auto rim = [=](float t) {
            const float tip = std::pow(std::abs(std::sin(3.14159f * (branches * t + phase))), 0.6f);
            return glm::vec2(
                radius * (0.82f + 0.22f * tip + 0.05f * std::sin(kTau * 5.0f * t + float(p.seed + k))),
                rimY - 0.22f * radius * tip * 0.5f);
        };
        auto top = [=](float s, float t) {
            const glm::vec2 r = rim(t);
            const float y =
                rimY + tierH - (rimY + tierH - r.y) * std::pow(s, 1.25f) + 0.12f * radius * s * (1 - s);
            return ccw(t) * (r.x * (0.04f + 0.96f * s)) + glm::vec3(0, y, 0);
        };
        mb.append(surface(p.topRows, p.segments, top, [](float s, float t) {
            return glm::vec2(glm::mix(kSnowOnNeedles.x, kSnowOnNeedles.y, t), 0.02f + 0.96f * s);
        }));
        auto under = [=](float s, float t) {
            const glm::vec2 r = rim(t);
            const float inner = 0.12f + 0.02f * p.height;
            const float rad = glm::mix(r.x, inner, s);
            const float y = glm::mix(r.y - 0.04f, rimY + tierH * 0.38f, std::pow(s, 0.8f));
            return ccw(t) * rad + glm::vec3(0, y, 0);
        };
        mb.append(surface(std::max(1, p.topRows / 2), p.segments, under, [=](float s, float t) {
            return glm::vec2(glm::mix(kNeedles.x, kNeedles.y, t), s * radius * 0.6f);
        }));
    }
}

engine::MeshData pineMesh(const PineShape& p) {
    MeshBuilder b;
    pine(b, p);
    return b.data();
}

// A stretch of forest 20 m long (along X) and 10 m deep (towards +Z): the wall of trees beyond
// the edge of the play area, many pines merged into one piece.
engine::MeshData pineWall(int seed, int level = 0) {
    MeshBuilder b;
    for (int i = 0; i < 11; ++i) {
        const float x = -10.0f + 20.0f * (float(i) + 0.2f + 0.6f * hash(i, seed)) / 11.0f;
        const float z = (i % 2 ? 6.0f : 1.5f) + 3.0f * hash(i, seed + 1);
        const float h = 8.0f + 6.0f * hash(i, seed + 2);
        b.push(glm::translate(glm::mat4(1.0f), {x, 0.0f, z}) *
               glm::rotate(glm::mat4(1.0f), kTau * hash(i, seed + 3), {0, 1, 0}));
        const PineShape shape{.height = h,
                              .radius = 1.6f + 0.12f * h,
                              .tiers = 6,
                              .segments = 9,
                              .topRows = 2,
                              .lowest = 0.5f,
                              .seed = seed * 31 + i};
        pine(b, level == 0 ? shape : coarser(shape, level));
        b.pop();
    }
    return b.data();
}

// A bare dead spruce, its branches snapped short.
engine::MeshData deadTree() {
    MeshBuilder b;
    barkTube(b, {0, -0.1f, 0}, {0.1f, 7.5f, 0.05f}, 0.2f, 0.04f, 8, false);
    for (int i = 0; i < 14; ++i) {
        const float y = 1.6f + 0.42f * float(i);
        const float a = kTau * hash(i, 5), len = (0.5f + 1.1f * hash(i, 6)) * (1.2f - y / 9.0f);
        const glm::vec3 from(0.1f * y / 7.5f, y, 0.05f * y / 7.5f);
        const glm::vec3 to = from + glm::vec3(std::cos(a) * len, -0.25f * len, std::sin(a) * len);
        barkTube(b, from, to, 0.045f * (1.2f - y / 9.0f), 0.01f, 5, false);
    }
    return b.data();
}

// A fallen trunk along X with a broken stub of a branch, and a cut stump.
engine::MeshData fallenLog() {
    MeshBuilder b;
    barkTube(b, {-3.2f, 0.24f, 0}, {3.0f, 0.17f, 0.2f}, 0.3f, 0.21f, 12, true);
    barkTube(b, {0.6f, 0.32f, 0.1f}, {1.1f, 0.9f, -0.3f}, 0.06f, 0.02f, 6, false);
    barkTube(b, {-1.6f, 0.3f, 0.0f}, {-2.2f, 0.6f, 0.6f}, 0.05f, 0.02f, 6, false);
    return b.data();
}

engine::MeshData stump() {
    MeshBuilder b;
    barkTube(b, {0, -0.05f, 0}, {0, 0.55f, 0}, 0.38f, 0.32f, 12, true);
    return b.data();
}

// Split logs stacked against a wall: 2.4 m long along X, three rows.
engine::MeshData woodpile() {
    MeshBuilder b;
    int n = 0;
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 6 - row; ++i, ++n) {
            const float z = -0.75f + 0.26f * float(i) + 0.13f * float(row);
            const float y = 0.13f + 0.23f * float(row);
            const float jitter = 0.12f * (hash(n, 9) - 0.5f);
            barkTube(b, {-1.2f + jitter, y, z}, {1.2f + jitter, y, z + 0.02f}, 0.12f, 0.12f, 7, true);
        }
    // The posts holding the stack.
    for (float x : {-1.3f, 1.3f})
        for (float z : {-0.85f, 0.65f}) barkTube(b, {x, -0.05f, z}, {x, 1.15f, z}, 0.05f, 0.045f, 6, true);
    return b.data();
}

// A rail fence 4 m long along X: two posts and three rails, weathered bark.
engine::MeshData railFence() {
    MeshBuilder b;
    for (float x : {-2.0f, 2.0f}) barkTube(b, {x, -0.1f, 0}, {x, 1.25f, 0}, 0.08f, 0.07f, 7, true);
    barkTube(b, {-2.15f, 1.05f, 0.06f}, {2.15f, 1.08f, 0.06f}, 0.055f, 0.05f, 6, true);
    barkTube(b, {-2.15f, 0.65f, 0.06f}, {2.15f, 0.6f, 0.06f}, 0.055f, 0.05f, 6, true);
    barkTube(b, {-2.15f, 0.3f, -0.06f}, {2.15f, 0.33f, -0.06f}, 0.05f, 0.05f, 6, true);
    return b.data();
}

// A post with an arm from which the lantern hangs (the lantern itself is its own piece).
engine::MeshData lanternPost() {
    MeshBuilder b;
    barkTube(b, {0, -0.1f, 0}, {0, 2.4f, 0}, 0.08f, 0.07f, 7, true);
    barkTube(b, {0, 2.25f, 0}, {0, 2.3f, -0.6f}, 0.04f, 0.035f, 6, true);
    return b.data();
}

engine::MeshData lanternGlass() {
    MeshBuilder b;
    b.box({-0.09f, -0.26f, -0.09f}, {0.09f, -0.04f, 0.09f}, 0.5f);
    return b.data();
}

engine::MeshData lanternFrame() {
    MeshBuilder b;
    b.box({-0.12f, -0.04f, -0.12f}, {0.12f, 0.0f, 0.12f}, 0.5f);
    b.box({-0.11f, -0.3f, -0.11f}, {0.11f, -0.26f, 0.11f}, 0.5f);
    b.tube({0, 0.0f, 0}, {0, 0.08f, 0}, 0.06f, 0.01f, 8, false, 0.5f);
    b.tube({0, 0.08f, 0}, {0, 0.12f, 0}, 0.01f, 0.01f, 4, false, 0.5f);
    return b.data();
}

// A boulder, its top snow-capped (the stone's picture carries snow at small v).
// Level 1 and 2 are the same stone with fewer facets, for far away.
engine::MeshData rock(glm::vec3 radii, int seed, int level = 0) {
    MeshBuilder b;
    const int segments[] = {14, 9, 6}, rings[] = {10, 7, 5};
    b.blob({0, radii.y * 0.55f, 0}, radii, segments[level], rings[level], [seed](glm::vec3 p) {
        float bump =
            1.0f + 0.12f * std::sin(p.x * 4.0f + float(seed)) * std::cos(p.z * 3.5f + 1.7f * float(seed));
        bump += 0.07f * std::sin(p.x * 9.0f - p.y * 7.0f + float(seed) * 0.3f);
        glm::vec3 q = p * bump;
        q.y = std::max(q.y, -0.55f);  // resting flat on the ground
        if (q.y > 0.55f) q.y = 0.55f + (q.y - 0.55f) * 0.5f;
        return q;
    });
    return b.data();
}

// A low mound of drifted snow, 3 m across at unit scale.
engine::MeshData snowMound() {
    MeshBuilder b;
    b.blob({0, -0.35f, 0}, {1.5f, 0.7f, 1.2f}, 20, 8, [](glm::vec3 p) {
        return glm::vec3(p.x, std::max(p.y, -0.05f) * (1.0f + 0.15f * std::sin(p.x * 5.0f + p.z * 3.0f)),
                         p.z);
    });
    return b.data();
}

// The log cabin: 6.4 m along X, 4.8 m deep, its door and a window in the front (-Z), a second
// window in the west end. One piece for the log walls, gables, roof boards and door.
constexpr float kCabinX = 3.2f, kCabinZ = 2.4f, kWallTop = 2.5f, kRidge = 4.1f;

engine::MeshData cabinWalls() {
    MeshBuilder b;
    const float t = 0.3f, span = 1.2f;
    const float zf = -kCabinZ, zb = kCabinZ;
    // Front wall, around the door (x -2.1..-1.2, up to 2.0) and the window (x 0.6..1.8, y 0.9..1.8).
    b.box({-kCabinX, 0, zf}, {-2.1f, kWallTop, zf + t}, span);
    b.box({-1.2f, 0, zf}, {0.6f, kWallTop, zf + t}, span);
    b.box({1.8f, 0, zf}, {kCabinX, kWallTop, zf + t}, span);
    b.box({-2.1f, 2.0f, zf}, {-1.2f, kWallTop, zf + t}, span);
    b.box({0.6f, 0, zf}, {1.8f, 0.9f, zf + t}, span);
    b.box({0.6f, 1.8f, zf}, {1.8f, kWallTop, zf + t}, span);
    // Back wall and the two ends; the west end has a window (z -0.6..0.6, y 0.9..1.8).
    b.box({-kCabinX, 0, zb - t}, {kCabinX, kWallTop, zb}, span);
    b.box({kCabinX - t, 0, zf}, {kCabinX, kWallTop, zb}, span);
    b.box({-kCabinX, 0, zf}, {-kCabinX + t, kWallTop, -0.6f}, span);
    b.box({-kCabinX, 0, 0.6f}, {-kCabinX + t, kWallTop, zb}, span);
    b.box({-kCabinX, 0, -0.6f}, {-kCabinX + t, 0.9f, 0.6f}, span);
    b.box({-kCabinX, 1.8f, -0.6f}, {-kCabinX + t, kWallTop, 0.6f}, span);
    // Gables, outside faces.
    b.fan({{kCabinX, kWallTop, zb}, {kCabinX, kWallTop, zf}, {kCabinX, kRidge, 0}}, span);
    b.fan({{-kCabinX, kWallTop, zf}, {-kCabinX, kWallTop, zb}, {-kCabinX, kRidge, 0}}, span);
    // Log ends crossing at the corners.
    for (float x : {-kCabinX + 0.15f, kCabinX - 0.15f})
        for (float z : {zf + 0.15f, zb - 0.15f})
            for (int i = 0; i < 8; ++i) {
                const float y = 0.15f + 0.3f * float(i);
                if (i % 2)
                    b.tube({x - 0.3f, y, z}, {x + 0.3f, y, z}, 0.15f, 0.15f, 8, true, 1.0f);
                else
                    b.tube({x, y, z - 0.3f}, {x, y, z + 0.3f}, 0.15f, 0.15f, 8, true, 1.0f);
            }
    // Door: boards set into the opening, a frame and a step.
    b.box({-2.1f, 0, zf + 0.12f}, {-1.2f, 2.0f, zf + 0.18f}, 0.6f);
    b.box({-2.2f, 0, zf - 0.04f}, {-2.1f, 2.1f, zf + 0.12f}, 0.6f);
    b.box({-1.2f, 0, zf - 0.04f}, {-1.1f, 2.1f, zf + 0.12f}, 0.6f);
    b.box({-2.2f, 2.0f, zf - 0.04f}, {-1.1f, 2.12f, zf + 0.12f}, 0.6f);
    b.box({-2.3f, 0, zf - 0.55f}, {-1.0f, 0.18f, zf}, 0.6f);
    // Window frames with their sills.
    b.box({0.5f, 0.82f, zf - 0.08f}, {1.9f, 0.9f, zf + 0.05f}, 0.6f);
    b.box({0.5f, 1.8f, zf - 0.04f}, {1.9f, 1.88f, zf + 0.05f}, 0.6f);
    b.box({-kCabinX - 0.08f, 0.82f, -0.7f}, {-kCabinX + 0.05f, 0.9f, 0.7f}, 0.6f);
    // Roof boards beneath the snow, with the overhang's underside.
    for (int side = -1; side <= 1; side += 2) {
        const float s = float(side);
        const glm::vec3 ridge(0, kRidge + 0.05f, 0), eave(0, kWallTop - 0.25f, s * (kCabinZ + 0.6f));
        const float x0 = -kCabinX - 0.5f, x1 = kCabinX + 0.5f;
        // Underside facing down and out.
        if (side < 0)
            b.quadWorld({x0, eave.y, eave.z}, {x1, eave.y, eave.z}, {x1, ridge.y, 0}, {x0, ridge.y, 0}, 1.2f);
        else
            b.quadWorld({x1, eave.y, eave.z}, {x0, eave.y, eave.z}, {x0, ridge.y, 0}, {x1, ridge.y, 0}, 1.2f);
        // The fascia along the eave.
        const float zs = eave.z;
        if (side < 0)
            b.quadWorld({x1, eave.y, zs}, {x0, eave.y, zs}, {x0, eave.y + 0.22f, zs},
                        {x1, eave.y + 0.22f, zs}, 1.2f);
        else
            b.quadWorld({x0, eave.y, zs}, {x1, eave.y, zs}, {x1, eave.y + 0.22f, zs},
                        {x0, eave.y + 0.22f, zs}, 1.2f);
    }
    return b.data();
}

// The snow lying on the roof: two thick slabs meeting at the ridge.
engine::MeshData cabinRoofSnow() {
    MeshBuilder b;
    const float run = kCabinZ + 0.65f, rise = kRidge - kWallTop + 0.3f;
    const float len = std::sqrt(run * run + rise * rise), angle = std::atan2(rise, run);
    for (int side = -1; side <= 1; side += 2) {
        const float s = float(side);
        b.push(glm::translate(glm::mat4(1.0f), {0, kRidge + 0.27f, 0}) *
               glm::rotate(glm::mat4(1.0f), s * angle, {1, 0, 0}));
        if (side > 0)
            b.box({-kCabinX - 0.55f, -0.26f, 0.0f}, {kCabinX + 0.55f, 0.0f, len}, kSnowSpan);
        else
            b.box({-kCabinX - 0.55f, -0.26f, -len}, {kCabinX + 0.55f, 0.0f, 0.0f}, kSnowSpan);
        b.pop();
    }
    return b.data();
}

engine::MeshData cabinChimney() {
    MeshBuilder b;
    b.box({kCabinX, 0, 0.6f}, {kCabinX + 0.75f, 3.2f, 1.4f}, 1.0f);
    b.box({kCabinX + 0.05f, 3.2f, 0.68f}, {kCabinX + 0.7f, 5.1f, 1.32f}, 1.0f);
    b.box({kCabinX, 5.1f, 0.62f}, {kCabinX + 0.75f, 5.25f, 1.38f}, 1.0f);
    return b.data();
}

// The window panes, lit from within.
engine::MeshData cabinWindows() {
    MeshBuilder b;
    const float zf = -kCabinZ + 0.1f;
    b.quadRegion({1.8f, 0.9f, zf}, {0.6f, 0.9f, zf}, {0.6f, 1.8f, zf}, {1.8f, 1.8f, zf}, {0, 0}, {1, 1});
    const float xw = -kCabinX + 0.1f;
    b.quadRegion({xw, 0.9f, -0.6f}, {xw, 0.9f, 0.6f}, {xw, 1.8f, 0.6f}, {xw, 1.8f, -0.6f}, {0, 0}, {1, 1});
    return b.data();
}

}  // namespace

void addWinterMeshes(std::vector<MeshRecipe>& out) {
    out.push_back({"winter_ground", snowGround()});
    out.push_back({"winter_ground_far", flatGround()});
    out.push_back({"winter_ground_lake", lakeGround()});
    out.push_back({"winter_lake_ice", lakeIce()});
    out.push_back({"winter_lake_water", lakeHoleWater()});
    out.push_back({"winter_lake_bank", lakeBank()});
    const std::pair<const char*, PineShape> pines[] = {{"winter_pine_small",
                                                        {.height = 6.5f,
                                                         .radius = 2.0f,
                                                         .tiers = 6,
                                                         .segments = 14,
                                                         .topRows = 3,
                                                         .lowest = 0.9f,
                                                         .seed = 3}},
                                                       {"winter_pine_mid",
                                                        {.height = 9.5f,
                                                         .radius = 2.6f,
                                                         .tiers = 7,
                                                         .segments = 16,
                                                         .topRows = 3,
                                                         .lowest = 1.1f,
                                                         .seed = 7}},
                                                       {"winter_pine_tall",
                                                        {.height = 13.0f,
                                                         .radius = 3.1f,
                                                         .tiers = 8,
                                                         .segments = 16,
                                                         .topRows = 3,
                                                         .lowest = 1.3f,
                                                         .seed = 11}}};
    // Each pine with its coarser forms for far away (<name>_lod1, _lod2), as the renderer finds them.
    for (const auto& [name, shape] : pines) {
        out.push_back({name, pineMesh(shape)});
        for (int level = 1; level <= 2; ++level)
            out.push_back(
                {std::string(name) + "_lod" + std::to_string(level), pineMesh(coarser(shape, level))});
    }
    for (int wall = 1; wall <= 2; ++wall) {
        const std::string name = std::string("winter_pine_wall_") + char('a' + wall - 1);
        out.push_back({name, pineWall(wall)});
        for (int level = 1; level <= 2; ++level)
            out.push_back({name + "_lod" + std::to_string(level), pineWall(wall, level)});
    }
    out.push_back({"winter_dead_tree", deadTree()});
    out.push_back({"winter_fallen_log", fallenLog()});
    out.push_back({"winter_stump", stump()});
    out.push_back({"winter_woodpile", woodpile()});
    out.push_back({"winter_rail_fence", railFence()});
    out.push_back({"winter_lantern_post", lanternPost()});
    out.push_back({"winter_lantern_glass", lanternGlass()});
    out.push_back({"winter_lantern_frame", lanternFrame()});
    for (int level = 0; level <= 2; ++level) {
        const std::string lod = level == 0 ? "" : "_lod" + std::to_string(level);
        out.push_back({"winter_rock_round" + lod, rock({1.1f, 0.8f, 0.95f}, 1, level)});
        out.push_back({"winter_rock_long" + lod, rock({1.8f, 0.9f, 1.0f}, 4, level)});
    }
    out.push_back({"winter_snow_mound", snowMound()});
    out.push_back({"winter_cabin_walls", cabinWalls()});
    out.push_back({"winter_cabin_roof", cabinRoofSnow()});
    out.push_back({"winter_cabin_chimney", cabinChimney()});
    out.push_back({"winter_cabin_windows", cabinWindows()});
}

}  // namespace meshes
