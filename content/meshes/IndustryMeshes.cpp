// The factory yard: its ground with the slag pit, the furnace and its chimney, machines, pipe
// runs and the overhead pipe bridge, storage tanks, a raised catwalk with its stairs, the halls
// and sheet walls round the yard, and the floodlights on them.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/meshes/MeshArt.h"
#include "content/meshes/MeshBuilder.h"

namespace meshes {
namespace {

constexpr float kPi = glm::pi<float>();

// The ground and where the pit opens in it (the pit's opening matches the warehouse pit's parts).
constexpr float kGroundHalfX = 40.0f, kGroundHalfZ = 34.0f;
constexpr glm::vec2 kPitCentre{0.0f, -4.5f}, kPitHalf{2.5f, 1.5f};

// A flat panel in the XY plane at z = 0 facing +Z, from (0, 0) to `size`, with rectangular
// openings (x0, x1, y0, y1) left out; coordinates in metres / span.
void panelWithHoles(MeshBuilder& b, glm::vec2 size, const std::vector<glm::vec4>& holes, float span) {
    std::vector<float> ys{0.0f, size.y};
    for (const glm::vec4& h : holes) ys.insert(ys.end(), {h.z, h.w});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const float y0 = ys[i], y1 = ys[i + 1];
        std::vector<std::pair<float, float>> cut;
        for (const glm::vec4& h : holes)
            if (h.z <= y0 + 1e-4f && h.w >= y1 - 1e-4f) cut.emplace_back(h.x, h.y);
        std::sort(cut.begin(), cut.end());
        float x = 0.0f;
        auto piece = [&](float x0, float x1) {
            if (x1 - x0 < 1e-4f) return;
            b.quadRegion({x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}, glm::vec2(x0, -y1) / span,
                         glm::vec2(x1, -y0) / span);
        };
        for (const auto& [c0, c1] : cut) {
            piece(x, c0);
            x = std::max(x, c1);
        }
        piece(x, size.x);
    }
}

// The inside faces of a rectangular opening `depth` deep behind a panel facing +Z.
void reveal(MeshBuilder& b, glm::vec4 h, float depth, float span, bool back) {
    const float d = -depth;
    b.quadWorld({h.x, h.z, 0}, {h.y, h.z, 0}, {h.y, h.z, d}, {h.x, h.z, d}, span);
    b.quadWorld({h.x, h.w, d}, {h.y, h.w, d}, {h.y, h.w, 0}, {h.x, h.w, 0}, span);
    b.quadWorld({h.x, h.z, 0}, {h.x, h.z, d}, {h.x, h.w, d}, {h.x, h.w, 0}, span);
    b.quadWorld({h.y, h.z, d}, {h.y, h.z, 0}, {h.y, h.w, 0}, {h.y, h.w, d}, span);
    if (back) b.quadWorld({h.x, h.z, d}, {h.y, h.z, d}, {h.y, h.w, d}, {h.x, h.w, d}, span);
}

// A box from `a` to `c` with a square section `w` (for braces and stringers at any slope).
void bar(MeshBuilder& b, glm::vec3 a, glm::vec3 c, float w, float h, float span = 1.0f) {
    const float len = b.pushAlong(a, c);
    b.box({-w / 2, -h / 2, 0}, {w / 2, h / 2, len}, span);
    b.pop();
}

// A flange ring round a pipe along `dir` at `p`.
void flange(MeshBuilder& b, glm::vec3 p, glm::vec3 dir, float r) {
    b.tube(p - dir * 0.05f, p + dir * 0.05f, r + 0.07f, r + 0.07f, 14, true, 0.5f);
}

// A hand wheel of a valve lying in the plane across `dir`.
void handWheel(MeshBuilder& b, glm::vec3 c, glm::vec3 dir, float r) {
    const glm::vec3 helper = std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(helper, dir)), z = glm::cross(dir, x);
    const int n = 10;
    for (int i = 0; i < n; ++i) {
        const float a0 = 2.0f * kPi * float(i) / n, a1 = 2.0f * kPi * float(i + 1) / n;
        b.tube(c + r * (x * std::cos(a0) + z * std::sin(a0)), c + r * (x * std::cos(a1) + z * std::sin(a1)),
               0.025f, 0.025f, 5, false, 0.5f);
    }
    for (int i = 0; i < 3; ++i) {
        const float a = 2.0f * kPi * float(i) / 3.0f;
        b.tube(c, c + r * (x * std::cos(a) + z * std::sin(a)), 0.018f, 0.018f, 4, false, 0.5f);
    }
}

engine::MeshData ground() {
    MeshBuilder b;
    const float x0 = -kGroundHalfX, x1 = kGroundHalfX, z0 = -kGroundHalfZ, z1 = kGroundHalfZ;
    const float hx0 = kPitCentre.x - kPitHalf.x, hx1 = kPitCentre.x + kPitHalf.x;
    const float hz0 = kPitCentre.y - kPitHalf.y, hz1 = kPitCentre.y + kPitHalf.y;
    const float span = 6.0f;
    auto strip = [&](float a0, float a1, float c0, float c1) {
        b.quadRegion({a0, 0, c1}, {a1, 0, c1}, {a1, 0, c0}, {a0, 0, c0}, glm::vec2(a0, c0) / span,
                     glm::vec2(a1, c1) / span);
    };
    strip(x0, x1, z0, hz0);
    strip(x0, x1, hz1, z1);
    strip(x0, hx0, hz0, hz1);
    strip(hx1, x1, hz0, hz1);
    return b.data();
}

// The melt in the pit, a little below the yard, in slow swells.
engine::MeshData moltenPool() {
    MeshBuilder b;
    const int nx = 10, nz = 6;
    const float y = -0.9f;
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            auto p = [&](int a, int c) {
                const float x = -kPitHalf.x + 2.0f * kPitHalf.x * float(a) / nx;
                const float z = -kPitHalf.y + 2.0f * kPitHalf.y * float(c) / nz;
                return glm::vec3(x, y + 0.05f * std::sin(x * 2.1f) * std::cos(z * 2.7f), z);
            };
            b.quadWorld(p(i, j + 1), p(i + 1, j + 1), p(i + 1, j), p(i, j), 2.0f,
                        glm::vec2(float(i) / nx * 2.5f, float(j) / nz * 1.5f));
        }
    return b.data();
}

// The furnace: a brick block 12 m wide, 8 m deep and 6 m high, two fire mouths in its front
// (+Z), a steel hood on top and the flue going back towards the chimney.
constexpr float kFurnaceHalfX = 6.0f, kFurnaceHalfZ = 4.0f, kFurnaceTop = 6.0f;
const glm::vec4 kMouths[] = {{-4.0f, -2.0f, 0.6f, 2.1f}, {2.0f, 4.0f, 0.6f, 2.1f}};
constexpr float kMouthDepth = 1.1f;

engine::MeshData furnaceBrick() {
    MeshBuilder b;
    const float x = kFurnaceHalfX, z = kFurnaceHalfZ, y = kFurnaceTop;
    b.push(glm::translate(glm::mat4(1.0f), glm::vec3(-x, 0, z)));
    std::vector<glm::vec4> holes;
    for (const glm::vec4& m : kMouths) holes.push_back({m.x + x, m.y + x, m.z, m.w});
    panelWithHoles(b, {2 * x, y}, holes, 2.0f);
    for (const glm::vec4& h : holes) reveal(b, h, kMouthDepth, 1.0f, false);
    b.pop();
    b.box({-x, 0, -z}, {x, y, z}, 2.0f,
          MeshBuilder::XNeg | MeshBuilder::XPos | MeshBuilder::ZNeg | MeshBuilder::YPos);
    // Buttresses on the sides and the plinth of the front.
    for (float sx : {-1.0f, 1.0f})
        for (float zz : {-2.5f, 1.5f})
            b.box({sx > 0 ? x : -x - 0.5f, 0, zz - 0.4f}, {sx > 0 ? x + 0.5f : -x, 4.5f, zz + 0.4f}, 2.0f,
                  MeshBuilder::All & ~MeshBuilder::YNeg);
    b.box({-x - 0.3f, 0, z}, {x + 0.3f, 0.5f, z + 0.4f}, 2.0f, MeshBuilder::All & ~MeshBuilder::YNeg);
    return b.data();
}

engine::MeshData furnaceFire() {
    MeshBuilder b;
    // The glowing back of each mouth and its hearth, seen through the opening.
    for (const glm::vec4& m : kMouths) {
        const float zb = kFurnaceHalfZ - kMouthDepth + 0.02f;
        b.quadWorld({m.x, m.z, zb}, {m.y, m.z, zb}, {m.y, m.w, zb}, {m.x, m.w, zb}, 1.5f);
        b.quadWorld({m.x, m.z + 0.02f, kFurnaceHalfZ - 0.05f}, {m.y, m.z + 0.02f, kFurnaceHalfZ - 0.05f},
                    {m.y, m.z + 0.02f, zb}, {m.x, m.z + 0.02f, zb}, 1.5f);
    }
    return b.data();
}

engine::MeshData furnaceSteel() {
    MeshBuilder b;
    const float x = kFurnaceHalfX, z = kFurnaceHalfZ, y = kFurnaceTop;
    // Buckstays up the front and tie rods across the top.
    for (float bx : {-5.9f, -4.4f, -1.6f, 1.6f, 4.4f, 5.9f})
        b.box({bx - 0.14f, 0, z}, {bx + 0.14f, y + 0.3f, z + 0.22f}, 1.0f);
    b.box({-x - 0.2f, y - 0.6f, z + 0.22f}, {x + 0.2f, y - 0.35f, z + 0.3f}, 1.0f);
    for (float bx : {-4.4f, 0.0f, 4.4f})
        b.tube({bx, y + 0.15f, z + 0.2f}, {bx, y + 0.15f, -z}, 0.05f, 0.05f, 6, true, 1.0f);
    // Frames and hanging doors over the mouths.
    for (const glm::vec4& m : kMouths) {
        b.box({m.x - 0.25f, m.z - 0.15f, z}, {m.y + 0.25f, m.z, z + 0.3f}, 1.0f);
        b.box({m.x - 0.25f, m.w, z}, {m.y + 0.25f, m.w + 0.25f, z + 0.3f}, 1.0f);
        for (float sx : {m.x - 0.25f, m.y}) b.box({sx, m.z, z}, {sx + 0.25f, m.w, z + 0.3f}, 1.0f);
        // The door, raised on its chains above the opening.
        b.box({m.x - 0.1f, m.w + 0.35f, z + 0.32f}, {m.y + 0.1f, m.w + 1.45f, z + 0.45f}, 1.0f);
        for (float cx : {m.x + 0.2f, m.y - 0.2f})
            b.tube({cx, m.w + 1.45f, z + 0.4f}, {cx, y + 0.8f, z + 0.4f}, 0.02f, 0.02f, 4, false, 1.0f);
    }
    // The hood and the flue to the chimney.
    b.box({-x + 0.6f, y, -z + 0.6f}, {x - 0.6f, y + 1.3f, z - 0.6f}, 2.0f,
          MeshBuilder::All & ~MeshBuilder::YNeg);
    b.box({-x + 1.4f, y + 1.3f, -z + 1.2f}, {x - 1.4f, y + 1.9f, z - 1.6f}, 2.0f,
          MeshBuilder::All & ~MeshBuilder::YNeg);
    b.tube({0, y + 1.9f, -1.0f}, {0, y + 3.2f, -1.0f}, 0.9f, 0.9f, 16, false, 2.0f);
    b.tube({0, y + 3.2f, -1.0f}, {0, y + 4.4f, -6.2f}, 0.9f, 0.9f, 16, true, 2.0f);
    return b.data();
}

// The chimney: a tapering brick stack with steel bands, `height` tall.
engine::MeshData chimney(float height, float r0, float r1) {
    MeshBuilder b;
    std::vector<glm::vec2> profile;
    for (int i = 0; i <= 8; ++i) {
        const float t = float(i) / 8.0f;
        profile.emplace_back(glm::mix(r0, r1, t), height * t);
    }
    profile.emplace_back(r1 + 0.15f, height);
    profile.emplace_back(r1 + 0.15f, height + 0.6f);
    profile.emplace_back(r1 - 0.2f, height + 0.6f);
    b.lathe(profile, 20, glm::vec2(1.0f), 2.0f);
    for (float y = 4.0f; y < height - 1.0f; y += 5.0f) {
        const float r = glm::mix(r0, r1, y / height) + 0.05f;
        b.lathe({{r, y}, {r + 0.06f, y + 0.05f}, {r + 0.06f, y + 0.3f}, {r, y + 0.35f}}, 20, glm::vec2(1.0f),
                1.0f);
    }
    return b.data();
}

// A machine housing on its plinth, 4 m along X, 3 m deep and 2.7 m high, with its motor at +X.
engine::MeshData machineHousing() {
    MeshBuilder b;
    b.box({-2.1f, 0.0f, -1.6f}, {2.1f, 0.2f, 1.6f}, 2.0f, MeshBuilder::All & ~MeshBuilder::YNeg);
    b.box({-2.0f, 0.2f, -1.5f}, {1.1f, 2.4f, 1.5f}, 2.0f, MeshBuilder::All & ~MeshBuilder::YNeg);
    for (float x = -1.7f; x < 1.0f; x += 0.55f) b.box({x, 0.2f, 1.5f}, {x + 0.08f, 2.4f, 1.56f}, 1.0f);
    b.box({-1.6f, 2.4f, -1.1f}, {0.4f, 2.7f, 1.1f}, 1.0f, MeshBuilder::All & ~MeshBuilder::YNeg);
    // The motor and its fan cowl.
    b.tube({1.1f, 1.1f, 0.0f}, {1.9f, 1.1f, 0.0f}, 0.72f, 0.72f, 18, true, 1.0f);
    for (float x = 1.2f; x < 1.9f; x += 0.18f)
        b.tube({x, 1.1f, 0}, {x + 0.05f, 1.1f, 0}, 0.76f, 0.76f, 18, false, 1.0f);
    b.box({1.2f, 0.2f, -0.6f}, {1.9f, 0.45f, 0.6f}, 1.0f, MeshBuilder::All & ~MeshBuilder::YNeg);
    // The control box, a gauge and pipes out of the top.
    b.box({-1.7f, 1.0f, 1.5f}, {-0.7f, 1.9f, 1.75f}, 1.0f);
    b.tube({0.2f, 1.7f, 1.5f}, {0.2f, 1.7f, 1.62f}, 0.14f, 0.14f, 12, true, 1.0f);
    b.tube({-1.0f, 2.7f, 0.6f}, {-1.0f, 3.5f, 0.6f}, 0.14f, 0.14f, 10, false, 1.0f);
    b.tube({-1.0f, 3.5f, 0.6f}, {-1.0f, 3.7f, -0.4f}, 0.14f, 0.14f, 10, true, 1.0f);
    b.tube({0.0f, 2.7f, -0.6f}, {0.0f, 3.1f, -0.6f}, 0.22f, 0.22f, 12, true, 1.0f);
    return b.data();
}

// A press: a base, two columns, the crown and the ram between, and a flywheel at +X; 4.6 m high.
engine::MeshData machinePress() {
    MeshBuilder b;
    b.box({-1.5f, 0.0f, -1.5f}, {1.5f, 0.9f, 1.5f}, 2.0f, MeshBuilder::All & ~MeshBuilder::YNeg);
    b.box({-1.2f, 0.9f, -1.0f}, {1.2f, 1.15f, 1.0f}, 1.0f, MeshBuilder::All & ~MeshBuilder::YNeg);
    for (float x : {-1.1f, 1.1f})
        for (float z : {-0.7f, 0.7f}) b.tube({x, 0.9f, z}, {x, 3.9f, z}, 0.16f, 0.16f, 10, false, 1.0f);
    b.box({-1.5f, 3.9f, -1.2f}, {1.5f, 4.7f, 1.2f}, 2.0f);
    b.box({-1.0f, 2.3f, -0.9f}, {1.0f, 3.1f, 0.9f}, 1.0f);
    b.tube({-0.2f, 3.1f, 0}, {-0.2f, 3.9f, 0}, 0.2f, 0.2f, 10, false, 1.0f);
    b.tube({1.5f, 3.6f, 0}, {1.85f, 3.6f, 0}, 1.05f, 1.05f, 22, true, 1.0f);
    b.tube({1.4f, 3.6f, 0}, {2.0f, 3.6f, 0}, 0.2f, 0.2f, 10, true, 1.0f);
    b.box({-1.4f, 0.9f, -1.5f}, {-0.4f, 2.0f, -1.1f}, 1.0f);
    return b.data();
}

// Two pipes 12 m along X on saddles, 1 m off the ground, with flanges and a valve.
engine::MeshData pipeRun() {
    MeshBuilder b;
    const float h = 6.0f;
    for (float x : {-4.5f, 0.0f, 4.5f}) {
        for (float z : {-0.65f, 0.65f}) b.box({x - 0.08f, 0, z - 0.08f}, {x + 0.08f, 0.6f, z + 0.08f}, 1.0f);
        b.box({x - 0.1f, 0.6f, -0.75f}, {x + 0.1f, 0.68f, 0.75f}, 1.0f);
    }
    const glm::vec3 big(0, 1.03f, -0.25f), small(0, 0.88f, 0.42f);
    b.tube(big - glm::vec3(h, 0, 0), big + glm::vec3(h, 0, 0), 0.35f, 0.35f, 16, true, 1.0f);
    b.tube(small - glm::vec3(h, 0, 0), small + glm::vec3(h, 0, 0), 0.2f, 0.2f, 12, true, 1.0f);
    for (float x : {-5.9f, -2.0f, 2.0f, 5.9f}) {
        flange(b, big + glm::vec3(x, 0, 0), {1, 0, 0}, 0.35f);
        flange(b, small + glm::vec3(x, 0, 0), {1, 0, 0}, 0.2f);
    }
    b.tube(small + glm::vec3(3.0f, 0, 0), small + glm::vec3(3.0f, 0.45f, 0), 0.05f, 0.05f, 6, false, 1.0f);
    handWheel(b, small + glm::vec3(3.0f, 0.45f, 0), {0, 1, 0}, 0.22f);
    b.tube(small + glm::vec3(2.85f, 0, 0), small + glm::vec3(3.15f, 0, 0), 0.28f, 0.28f, 12, true, 1.0f);
    return b.data();
}

// The pipe bridge: two braced frames 14 m apart carrying three pipes 20 m along X at 6 m.
engine::MeshData pipeBridge() {
    MeshBuilder b;
    const float top = 5.8f;
    for (float x : {-7.0f, 7.0f}) {
        for (float z : {-1.1f, 1.1f}) bar(b, {x, 0, z}, {x, top, z}, 0.28f, 0.28f);
        bar(b, {x, top - 0.2f, -1.4f}, {x, top - 0.2f, 1.4f}, 0.3f, 0.3f);
        bar(b, {x, 3.2f, -1.1f}, {x, 3.2f, 1.1f}, 0.18f, 0.18f);
        bar(b, {x, 0.5f, -1.1f}, {x, 3.2f, 1.1f}, 0.12f, 0.12f);
        bar(b, {x, 3.2f, 1.1f}, {x, top - 0.3f, -1.1f}, 0.12f, 0.12f);
        for (float z : {-1.1f, 1.1f}) b.box({x - 0.3f, 0, z - 0.3f}, {x + 0.3f, 0.15f, z + 0.3f}, 1.0f);
    }
    for (float z : {-1.3f, 1.3f}) bar(b, {-10.0f, top - 0.05f, z}, {10.0f, top - 0.05f, z}, 0.16f, 0.2f);
    const glm::vec3 pipes[] = {{0, top + 0.35f, -0.6f}, {0, top + 0.25f, 0.15f}, {0, top + 0.18f, 0.8f}};
    const float radii[] = {0.35f, 0.25f, 0.18f};
    for (int i = 0; i < 3; ++i) {
        b.tube(pipes[i] - glm::vec3(10, 0, 0), pipes[i] + glm::vec3(10, 0, 0), radii[i], radii[i], 14, false,
               1.0f);
        for (float x = -9.9f; x < 10.0f; x += 5.0f)
            flange(b, pipes[i] + glm::vec3(x, 0, 0), {1, 0, 0}, radii[i]);
    }
    // A branch drops from the small pipe down one leg to the ground.
    const glm::vec3 drop(-6.4f, top + 0.18f, 0.8f);
    b.tube(drop, drop + glm::vec3(0, 0, 0.6f), 0.12f, 0.12f, 10, false, 1.0f);
    b.tube(drop + glm::vec3(0, 0, 0.6f), {-6.4f, 0.0f, 1.4f}, 0.12f, 0.12f, 10, false, 1.0f);
    flange(b, {-6.4f, 1.2f, 1.4f}, {0, 1, 0}, 0.12f);
    return b.data();
}

// A storage tank, `r` across its shell and `h` to the shoulder of its dome.
engine::MeshData tankShell(float r, float h) {
    MeshBuilder b;
    b.lathe({{r + 0.3f, 0.0f},
             {r + 0.3f, 0.35f},
             {r, 0.35f},
             {r, h},
             {r * 0.86f, h + 0.45f},
             {r * 0.55f, h + 0.8f},
             {0.0f, h + 0.95f}},
            28, glm::vec2(1.0f), 3.0f);
    return b.data();
}

// Its ladder up the +Z side with the safety cage, the rail round the roof and the outlet pipe.
engine::MeshData tankFittings(float r, float h) {
    MeshBuilder b;
    const float z = r + 0.25f;
    for (float x : {-0.25f, 0.25f}) b.tube({x, 0.35f, z}, {x, h + 1.0f, z}, 0.03f, 0.03f, 5, false, 1.0f);
    for (float y = 0.6f; y < h + 0.6f; y += 0.3f)
        b.tube({-0.25f, y, z}, {0.25f, y, z}, 0.018f, 0.018f, 4, false, 1.0f);
    for (float y = 2.4f; y < h + 0.8f; y += 0.9f) {
        const int n = 8;
        for (int i = 0; i < n; ++i) {
            const float a0 = kPi * float(i) / n, a1 = kPi * float(i + 1) / n;
            b.tube({0.45f * std::cos(a0), y, z + 0.45f * std::sin(a0) * 1.2f},
                   {0.45f * std::cos(a1), y, z + 0.45f * std::sin(a1) * 1.2f}, 0.02f, 0.02f, 4, false, 1.0f);
        }
    }
    const int n = 24;
    const float rr = r * 0.92f, y = h + 0.35f;
    for (int i = 0; i < n; ++i) {
        const float a0 = 2 * kPi * float(i) / n, a1 = 2 * kPi * float(i + 1) / n;
        const glm::vec3 p0(rr * std::sin(a0), y + 1.0f, rr * std::cos(a0)),
            p1(rr * std::sin(a1), y + 1.0f, rr * std::cos(a1));
        b.tube(p0, p1, 0.025f, 0.025f, 4, false, 1.0f);
        if (i % 2 == 0) b.tube(p0 - glm::vec3(0, 1.0f, 0), p0, 0.025f, 0.025f, 4, false, 1.0f);
    }
    b.tube({r * 0.7f, 0.8f, -r * 0.7f}, {r * 0.7f + 1.6f, 0.8f, -r * 0.7f - 1.6f}, 0.22f, 0.22f, 12, false,
           1.0f);
    b.tube({r * 0.7f + 1.6f, 0.8f, -r * 0.7f - 1.6f}, {r * 0.7f + 1.6f, 0.0f, -r * 0.7f - 1.6f}, 0.22f, 0.22f,
           12, true, 1.0f);
    flange(b, {r * 0.7f + 0.4f, 0.8f, -r * 0.7f - 0.4f}, glm::normalize(glm::vec3(1, 0, -1)), 0.22f);
    return b.data();
}

// The catwalk: a deck 14 m along X and 2.4 m wide at 3.3 m on braced frames, railed both sides.
constexpr float kDeckHalf = 7.0f, kDeckWidth = 1.2f, kDeckTop = 3.3f;

engine::MeshData catwalkDeck() {
    MeshBuilder b;
    b.box({-kDeckHalf, kDeckTop - 0.06f, -kDeckWidth}, {kDeckHalf, kDeckTop, kDeckWidth}, 1.0f,
          MeshBuilder::YPos | MeshBuilder::YNeg);
    return b.data();
}

engine::MeshData catwalkFrame() {
    MeshBuilder b;
    const float y = kDeckTop;
    for (float z : {-kDeckWidth, kDeckWidth}) {
        b.box({-kDeckHalf, y - 0.3f, z - 0.05f}, {kDeckHalf, y - 0.06f, z + 0.05f}, 1.0f);
        b.box({-kDeckHalf, y, z - 0.015f}, {kDeckHalf, y + 0.12f, z + 0.015f}, 1.0f);
        for (float x = -kDeckHalf; x <= kDeckHalf + 0.01f; x += kDeckHalf / 4.0f)
            b.tube({x, y, z}, {x, y + 1.1f, z}, 0.03f, 0.03f, 6, false, 1.0f);
        b.tube({-kDeckHalf, y + 1.1f, z}, {kDeckHalf, y + 1.1f, z}, 0.035f, 0.035f, 6, true, 1.0f);
        b.tube({-kDeckHalf, y + 0.58f, z}, {kDeckHalf, y + 0.58f, z}, 0.025f, 0.025f, 6, true, 1.0f);
    }
    for (float x : {-6.8f, -2.3f, 2.3f, 6.8f}) {
        for (float z : {-1.05f, 1.05f})
            b.box({x - 0.08f, 0, z - 0.08f}, {x + 0.08f, y - 0.3f, z + 0.08f}, 1.0f);
        bar(b, {x, 0.3f, -1.05f}, {x, y - 0.35f, 1.05f}, 0.06f, 0.06f);
        bar(b, {x, y - 0.32f, -1.1f}, {x, y - 0.32f, 1.1f}, 0.1f, 0.14f);
    }
    return b.data();
}

// Stairs up to a deck `rise` high, climbing along +X to the origin, `width` across.
engine::MeshData stairs(float rise, float run, float width) {
    MeshBuilder b;
    const int steps = int(std::round(rise / 0.22f));
    const float going = run / float(steps), h = rise / float(steps), w = width / 2;
    for (int i = 0; i < steps; ++i) {
        const float x = -run + going * float(i) + going * 0.5f, y = h * float(i + 1);
        b.box({x - going * 0.5f, y - 0.05f, -w + 0.06f}, {x + going * 0.5f + 0.04f, y, w - 0.06f}, 1.0f);
    }
    for (float z : {-w, w}) {
        bar(b, {-run - 0.1f, 0.1f, z}, {0.2f, rise - 0.05f, z}, 0.08f, 0.3f);
        for (float t : {0.1f, 0.5f, 0.9f}) {
            const glm::vec3 p(-run + run * t, rise * t, z);
            b.tube(p, p + glm::vec3(0, 1.0f, 0), 0.03f, 0.03f, 6, false, 1.0f);
        }
        b.tube({-run + run * 0.05f, rise * 0.05f + 1.0f, z}, {0.0f, rise + 1.0f, z}, 0.035f, 0.035f, 6, true,
               1.0f);
    }
    return b.data();
}

// A factory hall seen from the yard: 36 m of brick front along X facing +Z, 16 m deep, walls to
// 12 m under a saw-tooth roof; tall windows between pilasters and a roller door in the middle.
constexpr float kHallHalf = 18.0f, kHallDepth = 16.0f, kHallWall = 12.0f, kTooth = 3.0f;

std::vector<glm::vec4> hallOpenings() {
    std::vector<glm::vec4> h;
    for (int bay = 0; bay < 6; ++bay) {
        const float x0 = 6.0f * float(bay);
        if (bay == 2 || bay == 3) continue;
        h.push_back({x0 + 1.4f, x0 + 4.6f, 5.0f, 10.2f});
    }
    h.push_back({15.0f, 21.0f, 0.0f, 6.0f});  // the door
    return h;
}

engine::MeshData hallBrick() {
    MeshBuilder b;
    b.push(glm::translate(glm::mat4(1.0f), glm::vec3(-kHallHalf, 0, 0)));
    const std::vector<glm::vec4> holes = hallOpenings();
    panelWithHoles(b, {2 * kHallHalf, kHallWall}, holes, 3.0f);
    for (const glm::vec4& h : holes) reveal(b, h, 0.35f, 1.0f, false);
    // The saw teeth above the wall, each rising to its glazed face.
    for (int t = 0; t < 6; ++t) {
        const float x0 = 6.0f * float(t);
        b.fan({{x0, kHallWall, 0}, {x0 + 6.0f, kHallWall, 0}, {x0 + 6.0f, kHallWall + kTooth, 0}}, 3.0f);
    }
    for (float x = 0.0f; x <= 36.01f; x += 6.0f)
        b.box({x - 0.45f, 0, 0}, {x + 0.45f, kHallWall + 0.3f, 0.35f}, 3.0f,
              MeshBuilder::All & ~MeshBuilder::YNeg & ~MeshBuilder::ZNeg);
    b.box({0, kHallWall - 0.4f, 0}, {2 * kHallHalf, kHallWall, 0.2f}, 3.0f,
          MeshBuilder::YNeg | MeshBuilder::ZPos | MeshBuilder::YPos);
    b.pop();
    // The ends, going back.
    for (float sx : {-1.0f, 1.0f}) {
        const float x = sx * kHallHalf;
        std::vector<glm::vec3> wall = {
            {x, 0, -kHallDepth}, {x, 0, 0}, {x, kHallWall, 0}, {x, kHallWall, -kHallDepth}};
        if (sx > 0) std::reverse(wall.begin(), wall.end());
        b.fan(wall, 3.0f);
    }
    return b.data();
}

engine::MeshData hallGlass() {
    MeshBuilder b;
    for (const glm::vec4& h : hallOpenings()) {
        if (h.z < 1.0f) continue;
        const float x0 = h.x - kHallHalf, x1 = h.y - kHallHalf;
        b.quadRegion({x0, h.z, -0.3f}, {x1, h.z, -0.3f}, {x1, h.w, -0.3f}, {x0, h.w, -0.3f}, {0, 0}, {1, 1});
    }
    return b.data();
}

engine::MeshData hallSheet() {
    MeshBuilder b;
    // The roller door, its sheeting running across.
    const float d0 = 15.0f - kHallHalf, d1 = 21.0f - kHallHalf;
    b.quad({d0, 0, -0.3f}, {d1, 0, -0.3f}, {d1, 6.0f, -0.3f}, {d0, 6.0f, -0.3f}, {0, 0}, {0, 3.0f},
           {3.0f, 3.0f}, {3.0f, 0});
    b.box({d0 - 0.1f, 6.0f, -0.3f}, {d1 + 0.1f, 6.7f, 0.3f}, 2.0f);
    // Window bars and the saw-tooth roof: glazed steep faces, sheet slopes back.
    for (const glm::vec4& h : hallOpenings()) {
        if (h.z < 1.0f) continue;
        for (float x = h.x + 0.8f; x < h.y - 0.1f; x += 0.8f)
            b.box({x - kHallHalf - 0.03f, h.z, -0.3f}, {x - kHallHalf + 0.03f, h.w, -0.24f}, 1.0f,
                  MeshBuilder::ZPos | MeshBuilder::XNeg | MeshBuilder::XPos);
        for (float y = h.z + 1.3f; y < h.w - 0.1f; y += 1.3f)
            b.box({h.x - kHallHalf, y - 0.03f, -0.3f}, {h.y - kHallHalf, y + 0.03f, -0.24f}, 1.0f,
                  MeshBuilder::ZPos | MeshBuilder::YNeg | MeshBuilder::YPos);
    }
    for (int t = 0; t < 6; ++t) {
        const float x0 = 6.0f * float(t) - kHallHalf, x1 = x0 + 6.0f;
        b.quadWorld({x0, kHallWall, 0}, {x1, kHallWall + kTooth, 0}, {x1, kHallWall + kTooth, -kHallDepth},
                    {x0, kHallWall, -kHallDepth}, 2.0f);
        b.quadWorld({x1, kHallWall, 0}, {x1, kHallWall, -kHallDepth}, {x1, kHallWall + kTooth, -kHallDepth},
                    {x1, kHallWall + kTooth, 0}, 2.0f);
    }
    return b.data();
}

// A sheet wall 12 m along X and 4.5 m high, sheeting on rails between steel posts.
engine::MeshData sheetWall() {
    MeshBuilder b;
    const float h = 6.0f, top = 4.5f;
    b.quadWorld({-h, 0, 0}, {h, 0, 0}, {h, top, 0}, {-h, top, 0}, 2.0f);
    for (float x : {-6.0f, -2.0f, 2.0f, 6.0f}) {
        b.box({x - 0.1f, 0, -0.25f}, {x + 0.1f, top + 0.3f, -0.05f}, 1.0f);
        b.box({x - 0.1f, 0, 0.05f}, {x + 0.1f, top + 0.3f, 0.25f}, 1.0f);
    }
    for (float y : {0.6f, 2.3f, 4.1f})
        b.box({-h, y, 0.02f}, {h, y + 0.12f, 0.1f}, 1.0f, MeshBuilder::All & ~MeshBuilder::ZNeg);
    return b.data();
}

// A floodlight on a wall: the bracket out along +Z, the lamp box tilted down.
engine::MeshData floodlightBody() {
    MeshBuilder b;
    b.box({-0.15f, -0.15f, 0.0f}, {0.15f, 0.15f, 0.05f}, 1.0f);
    bar(b, {0, 0, 0.05f}, {0, 0, 0.8f}, 0.08f, 0.08f);
    b.push(
        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0, -0.05f, 0.9f)), 0.6f, glm::vec3(1, 0, 0)));
    b.box({-0.35f, -0.12f, -0.25f}, {0.35f, 0.12f, 0.25f}, 1.0f, MeshBuilder::All & ~MeshBuilder::YNeg);
    b.pop();
    return b.data();
}

engine::MeshData floodlightLens() {
    MeshBuilder b;
    b.push(
        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(0, -0.05f, 0.9f)), 0.6f, glm::vec3(1, 0, 0)));
    b.quadRegion({-0.3f, -0.121f, 0.2f}, {0.3f, -0.121f, 0.2f}, {0.3f, -0.121f, -0.2f},
                 {-0.3f, -0.121f, -0.2f}, {0, 0}, {1, 1});
    b.pop();
    // Seen from the yard the lens faces down: wind it that way.
    auto& idx = b.data().indices;
    for (size_t i = 0; i + 2 < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]);
    for (auto& n : b.data().normals) n = -n;
    return b.data();
}

// A steam vent: a pipe stub standing from the ground, bent over at its top.
engine::MeshData vent() {
    MeshBuilder b;
    b.tube({0, 0, 0}, {0, 0.9f, 0}, 0.14f, 0.14f, 10, false, 1.0f);
    flange(b, {0, 0.35f, 0}, {0, 1, 0}, 0.14f);
    b.tube({0, 0.9f, 0}, {0, 1.1f, 0.2f}, 0.14f, 0.14f, 10, false, 1.0f);
    b.tube({0, 1.1f, 0.2f}, {0, 1.1f, 0.45f}, 0.14f, 0.16f, 10, false, 1.0f);
    return b.data();
}

}  // namespace

void addIndustryMeshes(std::vector<MeshRecipe>& out) {
    out.push_back({"ind_ground", ground()});
    out.push_back({"ind_molten_pool", moltenPool()});
    out.push_back({"ind_furnace", furnaceBrick()});
    out.push_back({"ind_furnace_fire", furnaceFire()});
    out.push_back({"ind_furnace_steel", furnaceSteel()});
    out.push_back({"ind_chimney", chimney(30.0f, 1.9f, 1.25f)});
    out.push_back({"ind_machine_housing", machineHousing()});
    out.push_back({"ind_machine_press", machinePress()});
    out.push_back({"ind_pipe_run", pipeRun()});
    out.push_back({"ind_pipe_bridge", pipeBridge()});
    out.push_back({"ind_tank", tankShell(3.0f, 8.0f)});
    out.push_back({"ind_tank_fittings", tankFittings(3.0f, 8.0f)});
    out.push_back({"ind_catwalk_deck", catwalkDeck()});
    out.push_back({"ind_catwalk_frame", catwalkFrame()});
    out.push_back({"ind_stairs", stairs(kDeckTop, 6.6f, 2.4f)});
    out.push_back({"ind_hall", hallBrick()});
    out.push_back({"ind_hall_glass", hallGlass()});
    out.push_back({"ind_hall_sheet", hallSheet()});
    out.push_back({"ind_sheet_wall", sheetWall()});
    out.push_back({"ind_floodlight", floodlightBody()});
    out.push_back({"ind_floodlight_lens", floodlightLens()});
    out.push_back({"ind_vent", vent()});
}

}  // namespace meshes
