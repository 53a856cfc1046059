// The warehouse: its shell seen from inside, steelwork, pallet racks and their loads, crates,
// containers, drums and the hanging work lamps.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/meshes/MeshArt.h"
#include "content/meshes/MeshBuilder.h"

namespace meshes {
namespace {

// The hall: 48 m along X, 36 m along Z, walls to the eaves at 8 m, a ridge along X at 11 m.
constexpr float kHalfX = 24.0f, kHalfZ = 18.0f, kEaves = 8.0f, kRidge = 11.0f, kPlinth = 1.2f;
constexpr float kDoorHalf = 2.6f, kDoorTop = 5.2f;
const float kDoorsX[] = {-12.0f, 8.0f};  // roller doors in the south wall (z = +18)

// Builds wall pieces of one side facing the inside: `frame` maps (s along the wall, t up, n
// into the hall) to hall space; `holes` are (s0, s1, t0, t1) left open.
void wallBands(MeshBuilder& b, float length, float t0, float t1, const std::vector<glm::vec4>& holes,
               float span, float uOffset) {
    std::vector<float> breaks{t0, t1};
    for (const glm::vec4& h : holes) {
        if (h.z > t0 && h.z < t1) breaks.push_back(h.z);
        if (h.w > t0 && h.w < t1) breaks.push_back(h.w);
    }
    std::sort(breaks.begin(), breaks.end());
    for (size_t i = 0; i + 1 < breaks.size(); ++i) {
        const float ta = breaks[i], tb = breaks[i + 1];
        if (tb - ta < 1e-4f) continue;
        std::vector<std::pair<float, float>> cut;
        for (const glm::vec4& h : holes)
            if (h.z <= ta + 1e-4f && h.w >= tb - 1e-4f) cut.emplace_back(h.x, h.y);
        std::sort(cut.begin(), cut.end());
        float s = 0.0f;
        auto piece = [&](float s0, float s1) {
            if (s1 - s0 < 1e-4f) return;
            b.quadRegion({s0, ta, 0}, {s1, ta, 0}, {s1, tb, 0}, {s0, tb, 0},
                         glm::vec2(uOffset + s0, -tb) / span, glm::vec2(uOffset + s1, -ta) / span);
        };
        for (const auto& [c0, c1] : cut) {
            piece(s, c0);
            s = std::max(s, c1);
        }
        piece(s, length);
    }
}

struct Side {
    glm::mat4 frame;
    float length;
    bool south;
    bool clerestory;
};

std::vector<Side> hallSides() {
    // Seen from inside: s runs to the right of someone facing the wall.
    return {
        {.frame = uprightFrame({kHalfX, 0, kHalfZ}, {-1, 0, 0}, {0, 0, -1}),
         .length = 2 * kHalfX,
         .south = true,
         .clerestory = true},
        {.frame = uprightFrame({-kHalfX, 0, -kHalfZ}, {1, 0, 0}, {0, 0, 1}),
         .length = 2 * kHalfX,
         .south = false,
         .clerestory = true},
        {.frame = uprightFrame({-kHalfX, 0, kHalfZ}, {0, 0, -1}, {1, 0, 0}),
         .length = 2 * kHalfZ,
         .south = false,
         .clerestory = false},
        {.frame = uprightFrame({kHalfX, 0, -kHalfZ}, {0, 0, 1}, {-1, 0, 0}),
         .length = 2 * kHalfZ,
         .south = false,
         .clerestory = false},
    };
}

std::vector<glm::vec4> clerestory(float length) {
    std::vector<glm::vec4> w;
    for (float s = 3.0f; s + 2.0f < length; s += 6.0f) w.push_back({s, s + 2.4f, 6.2f, 7.4f});
    return w;
}

engine::MeshData hallWalls() {
    MeshBuilder b;
    float u = 0.0f;
    for (const Side& side : hallSides()) {
        b.push(side.frame);
        std::vector<glm::vec4> holes = side.clerestory ? clerestory(side.length) : std::vector<glm::vec4>{};
        if (side.south)
            for (float x : kDoorsX) {
                const float s = kHalfX - x;  // s runs towards -X along the south wall
                holes.push_back({s - kDoorHalf, s + kDoorHalf, 0.0f, kDoorTop});
            }
        wallBands(b, side.length, kPlinth, kEaves, holes, 2.0f, u);
        for (const glm::vec4& h : holes) {
            if (h.z < kPlinth) continue;
            // Window reveals out through the sheeting to the glass.
            const float d = -0.2f;
            b.quadWorld({h.x, h.z, 0}, {h.y, h.z, 0}, {h.y, h.z, d}, {h.x, h.z, d}, 2.0f);
            b.quadWorld({h.x, h.w, d}, {h.y, h.w, d}, {h.y, h.w, 0}, {h.x, h.w, 0}, 2.0f);
            b.quadWorld({h.x, h.z, 0}, {h.x, h.z, d}, {h.x, h.w, d}, {h.x, h.w, 0}, 2.0f);
            b.quadWorld({h.y, h.z, d}, {h.y, h.z, 0}, {h.y, h.w, 0}, {h.y, h.w, d}, 2.0f);
        }
        if (side.south)
            for (float x : kDoorsX) {
                // The closed roller shutter: the same sheeting laid on its side, set back.
                const float s = kHalfX - x;
                const float across = kDoorHalf, up = kDoorTop / 2.0f;
                b.quad({s - kDoorHalf, 0.0f, -0.3f}, {s + kDoorHalf, 0.0f, -0.3f},
                       {s + kDoorHalf, kDoorTop, -0.3f}, {s - kDoorHalf, kDoorTop, -0.3f}, {0.0f, 0.0f},
                       {0.0f, across}, {up, across}, {up, 0.0f});
                b.quadWorld({s - kDoorHalf, 0, 0}, {s - kDoorHalf, 0, -0.3f},
                            {s - kDoorHalf, kDoorTop, -0.3f}, {s - kDoorHalf, kDoorTop, 0}, 2.0f);
                b.quadWorld({s + kDoorHalf, 0, -0.3f}, {s + kDoorHalf, 0, 0}, {s + kDoorHalf, kDoorTop, 0},
                            {s + kDoorHalf, kDoorTop, -0.3f}, 2.0f);
            }
        b.pop();
        u += side.length;
    }
    // The gable triangles above the eaves at both ends, facing in.
    for (float sx : {-1.0f, 1.0f}) {
        const float x = sx * kHalfX;
        std::vector<glm::vec3> tri = {{x, kEaves, -kHalfZ}, {x, kEaves, kHalfZ}, {x, kRidge, 0.0f}};
        if (sx < 0) std::swap(tri[0], tri[1]);
        b.fan(tri, 2.0f);
    }
    return b.data();
}

engine::MeshData hallWindows() {
    MeshBuilder b;
    for (const Side& side : hallSides()) {
        if (!side.clerestory) continue;
        b.push(side.frame);
        for (const glm::vec4& h : clerestory(side.length))
            b.quadRegion({h.x, h.z, -0.2f}, {h.y, h.z, -0.2f}, {h.y, h.w, -0.2f}, {h.x, h.w, -0.2f}, {0, 0},
                         {1, 1});
        b.pop();
    }
    return b.data();
}

engine::MeshData hallPlinth() {
    MeshBuilder b;
    float u = 0.0f;
    for (const Side& side : hallSides()) {
        b.push(side.frame);
        std::vector<glm::vec4> holes;
        if (side.south)
            for (float x : kDoorsX)
                holes.push_back({kHalfX - x - kDoorHalf, kHalfX - x + kDoorHalf, 0.0f, kDoorTop});
        wallBands(b, side.length, 0.0f, kPlinth, holes, 2.5f, u);
        // The ledge where the sheeting starts.
        float s = 0.0f;
        std::vector<std::pair<float, float>> gaps;
        for (const glm::vec4& h : holes) gaps.emplace_back(h.x, h.y);
        std::sort(gaps.begin(), gaps.end());
        for (const auto& [g0, g1] : gaps) {
            b.box({s, kPlinth - 0.05f, 0.0f}, {g0, kPlinth + 0.03f, 0.15f}, 1.0f);
            s = g1;
        }
        b.box({s, kPlinth - 0.05f, 0.0f}, {side.length, kPlinth + 0.03f, 0.15f}, 1.0f);
        b.pop();
        u += side.length;
    }
    return b.data();
}

engine::MeshData hallRoof() {
    MeshBuilder b;
    // The underside of both roof slopes, facing down into the hall.
    b.quadWorld({-kHalfX, kEaves, -kHalfZ}, {kHalfX, kEaves, -kHalfZ}, {kHalfX, kRidge, 0.0f},
                {-kHalfX, kRidge, 0.0f}, 2.0f);
    b.quadWorld({kHalfX, kEaves, kHalfZ}, {-kHalfX, kEaves, kHalfZ}, {-kHalfX, kRidge, 0.0f},
                {kHalfX, kRidge, 0.0f}, 2.0f);
    return b.data();
}

// An I-section from `a` to `b` (vertical or horizontal), flanges `w` wide, `h` deep.
void iBeam(MeshBuilder& b, glm::vec3 a, glm::vec3 c, float w, float h) {
    const float len = b.pushAlong(a, c);
    const float t = 0.02f;
    b.box({-w / 2, h / 2 - t, 0}, {w / 2, h / 2, len}, 1.0f);
    b.box({-w / 2, -h / 2, 0}, {w / 2, -h / 2 + t, len}, 1.0f);
    b.box({-t / 2, -h / 2 + t, 0}, {t / 2, h / 2 - t, len}, 1.0f, MeshBuilder::XNeg | MeshBuilder::XPos);
    b.pop();
}

// The nine frames of the hall, from wall to wall along X.
float bayX(int i) {
    return -kHalfX + 0.25f + float(i) * (2.0f * kHalfX - 0.5f) / 8.0f;
}

// Columns round the walls and through the hall, the roof trusses and purlins.
engine::MeshData hallSteel() {
    MeshBuilder b;
    for (int i = 0; i <= 8; ++i) {
        const float x = bayX(i);
        for (float z : {-kHalfZ + 0.2f, kHalfZ - 0.2f}) iBeam(b, {x, 0, z}, {x, kEaves, z}, 0.25f, 0.3f);
    }
    for (float x : {-12.0f, 0.0f, 12.0f})
        for (float z : {-6.0f, 6.0f}) {
            iBeam(b, {x, 0, z}, {x, kEaves + (kRidge - kEaves) * (1.0f - std::abs(z) / kHalfZ), z}, 0.3f,
                  0.3f);
            b.box({x - 0.3f, 0.0f, z - 0.3f}, {x + 0.3f, 0.12f, z + 0.3f}, 1.0f,
                  MeshBuilder::All & ~MeshBuilder::YNeg);
        }
    for (int bay = 0; bay <= 8; ++bay) {
        const float x = bayX(bay);
        const glm::vec3 l(x, kEaves, -kHalfZ), r(x, kEaves, kHalfZ), top(x, kRidge - 0.2f, 0.0f);
        iBeam(b, l, r, 0.18f, 0.22f);
        iBeam(b, l, top, 0.18f, 0.22f);
        iBeam(b, r, top, 0.18f, 0.22f);
        for (int i = 1; i < 6; ++i) {
            const float f = float(i) / 6.0f;
            for (float s : {-1.0f, 1.0f}) {
                const glm::vec3 low(x, kEaves, s * kHalfZ * (1.0f - f));
                const glm::vec3 high(x, kEaves + (kRidge - 0.2f - kEaves) * f, s * kHalfZ * (1.0f - f));
                b.tube(low, high, 0.04f, 0.04f, 5, false, 1.0f);
                const glm::vec3 nextHigh(x, kEaves + (kRidge - 0.2f - kEaves) * (f + 1.0f / 6.0f),
                                         s * kHalfZ * (1.0f - f - 1.0f / 6.0f));
                if (i < 5) b.tube(low, nextHigh, 0.03f, 0.03f, 5, false, 1.0f);
            }
        }
    }
    for (int i = 0; i <= 6; ++i) {
        const float f = float(i) / 6.0f;
        for (float s : {-1.0f, 1.0f}) {
            const float z = s * kHalfZ * (1.0f - f), y = kEaves + (kRidge - kEaves) * f - 0.25f;
            b.box({-kHalfX, y - 0.12f, z - 0.05f}, {kHalfX, y, z + 0.05f}, 1.0f);
        }
    }
    return b.data();
}

// The floor as square tiles (instanced), and the ring of floor left round a pit.
engine::MeshData floorTile(float size) {
    MeshBuilder b;
    const float h = size / 2;
    b.quadWorld({-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, 6.0f);
    return b.data();
}

// Yellow and black edging round a floor opening `w` by `d`, and a bent railing on three sides.
engine::MeshData pitRim(float w, float d) {
    MeshBuilder b;
    const float x = w / 2, z = d / 2, e = 0.35f, y = 0.004f;
    b.quadWorld({-x - e, y, z + e}, {x + e, y, z + e}, {x + e, y, z}, {-x - e, y, z}, 1.0f);
    b.quadWorld({-x - e, y, -z}, {x + e, y, -z}, {x + e, y, -z - e}, {-x - e, y, -z - e}, 1.0f);
    b.quadWorld({-x - e, y, z}, {-x, y, z}, {-x, y, -z}, {-x - e, y, -z}, 1.0f);
    b.quadWorld({x, y, z}, {x + e, y, z}, {x + e, y, -z}, {x, y, -z}, 1.0f);
    return b.data();
}

engine::MeshData pitRailing(float w, float d) {
    MeshBuilder b;
    const float x = w / 2 + 0.2f, z = d / 2 + 0.2f;
    const glm::vec3 corners[] = {{-x, 0, z}, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}};
    for (const glm::vec3& c : corners) b.tube(c, c + glm::vec3(0, 1.05f, 0), 0.03f, 0.03f, 6, true, 1.0f);
    b.tube({-x, 1.05f, z}, {-x, 1.05f, -z}, 0.025f, 0.025f, 6, false, 1.0f);
    b.tube({-x, 1.05f, -z}, {x, 1.05f, -z}, 0.025f, 0.025f, 6, false, 1.0f);
    // The rail on the open side hangs broken towards the floor.
    b.tube({x, 1.05f, -z}, {x, 1.02f, 0.2f}, 0.025f, 0.025f, 6, false, 1.0f);
    b.tube({x, 1.02f, 0.2f}, {x + 0.3f, 0.1f, 0.6f}, 0.025f, 0.025f, 6, false, 1.0f);
    b.tube({-x, 0.55f, z}, {-x, 0.55f, -z}, 0.02f, 0.02f, 6, false, 1.0f);
    b.tube({-x, 0.55f, -z}, {x, 0.55f, -z}, 0.02f, 0.02f, 6, false, 1.0f);
    return b.data();
}

// Painted walkway lines along X, `length` long, a lane `width` wide.
engine::MeshData floorLines(float length, float width) {
    MeshBuilder b;
    const float h = length / 2;
    for (float z : {-width / 2, width / 2})
        b.quadWorld({-h, 0.004f, z + 0.06f}, {h, 0.004f, z + 0.06f}, {h, 0.004f, z - 0.06f},
                    {-h, 0.004f, z - 0.06f}, 1.0f);
    return b.data();
}

// A pallet-rack bay: uprights (blue) and beams (orange) from the two halves of "rack_paint",
// 2.7 m along X, 1.1 m deep, levels at 0.15, 1.9 and 3.6 m, 5.4 m tall.
constexpr float kBayHalf = 1.35f, kBayDepth = 0.55f;
const float kLevels[] = {0.15f, 1.9f, 3.6f};

engine::MeshData rackFrame() {
    MeshBuilder b;
    const glm::vec2 blue0(0.0f, 0.0f), blue1(0.5f, 1.0f), orange0(0.5f, 0.0f), orange1(1.0f, 1.0f);
    for (float x : {-kBayHalf, kBayHalf})
        for (float z : {-kBayDepth, kBayDepth})
            b.boxRegion({x - 0.045f, 0, z - 0.045f}, {x + 0.045f, 5.4f, z + 0.045f}, blue0, blue1);
    // Bracing between the two uprights of each end frame.
    for (float x : {-kBayHalf, kBayHalf})
        for (int i = 0; i < 5; ++i) {
            const float y0 = 0.2f + float(i) * 1.0f;
            b.push(glm::translate(glm::mat4(1.0f), glm::vec3(x, y0 + 0.5f, 0.0f)) *
                   glm::rotate(glm::mat4(1.0f), (i % 2 ? 1.0f : -1.0f) * 0.74f, glm::vec3(1, 0, 0)));
            b.boxRegion({-0.02f, -0.02f, -0.68f}, {0.02f, 0.02f, 0.68f}, blue0, blue1);
            b.pop();
        }
    for (float y : kLevels)
        for (float z : {-kBayDepth, kBayDepth})
            b.boxRegion({-kBayHalf, y, z - 0.04f}, {kBayHalf, y + 0.12f, z + 0.04f}, orange0, orange1);
    return b.data();
}

// The goods picture "goods": cardboard (top left), pallet wood (top right), stretch-wrapped
// loads (bottom left), painted drums (bottom right).
struct Region {
    glm::vec2 a, b;
};
const Region kBox{{0.0f, 0.0f}, {0.5f, 0.5f}}, kWood{{0.5f, 0.0f}, {1.0f, 0.5f}},
    kWrap{{0.0f, 0.5f}, {0.5f, 1.0f}}, kDrum{{0.5f, 0.5f}, {1.0f, 1.0f}};

void pallet(MeshBuilder& b, glm::vec3 at) {
    for (float x : {-0.55f, 0.0f, 0.55f})
        b.boxRegion(at + glm::vec3(x - 0.05f, 0, -0.5f), at + glm::vec3(x + 0.05f, 0.1f, 0.5f), kWood.a,
                    kWood.b);
    b.boxRegion(at + glm::vec3(-0.6f, 0.1f, -0.5f), at + glm::vec3(0.6f, 0.14f, 0.5f), kWood.a, kWood.b);
}

void drum(MeshBuilder& b, glm::vec3 at) {
    const auto start = b.data().positions.size();
    b.tube(at, at + glm::vec3(0, 0.88f, 0), 0.29f, 0.29f, 14, true, 1.0f);
    // Fit the drum's coordinates into its quarter of the picture.
    auto& uv = b.data().uvs;
    for (size_t i = start; i < uv.size(); ++i)
        uv[i] = kDrum.a +
                (kDrum.b - kDrum.a) * glm::clamp(glm::fract(uv[i] * glm::vec2(0.5f, 1.0f)), 0.02f, 0.98f);
}

// One load per level; `style` picks a mix of boxes, wrapped loads, drums and empty places.
void loadLevel(MeshBuilder& b, float y, int style, int salt) {
    for (int slot = 0; slot < 2; ++slot) {
        const float x = slot == 0 ? -0.67f : 0.67f;
        const int kind = (style * 7 + salt * 3 + slot * 5) % 5;
        if (kind == 4) continue;  // an empty place
        pallet(b, {x, y, 0.0f});
        const float top = y + 0.14f;
        if (kind == 0) {
            b.boxRegion({x - 0.58f, top, -0.48f}, {x + 0.58f, top + 1.2f, 0.48f}, kWrap.a, kWrap.b);
        } else if (kind == 1) {
            for (int i = 0; i < 2; ++i)
                for (int j = 0; j < 2; ++j)
                    for (int k = 0; k < (i + j + salt) % 3 + 1; ++k)
                        b.boxRegion(
                            {x - 0.56f + 0.57f * float(i), top + 0.4f * float(k), -0.46f + 0.47f * float(j)},
                            {x - 0.01f + 0.57f * float(i), top + 0.4f * float(k) + 0.39f,
                             0.0f + 0.47f * float(j)},
                            kBox.a, kBox.b);
        } else if (kind == 2) {
            for (float dx : {-0.3f, 0.3f})
                for (float dz : {-0.25f, 0.25f}) drum(b, {x + dx, top, dz});
        } else {
            b.boxRegion({x - 0.5f, top, -0.45f}, {x + 0.45f, top + 0.8f, 0.42f}, kBox.a, kBox.b);
        }
    }
}

engine::MeshData rackGoods(int style) {
    MeshBuilder b;
    int salt = 0;
    for (float y : kLevels) loadLevel(b, y + 0.12f, style, salt++);
    return b.data();
}

// Crates stacked two high with one on top, about 3 m along X.
engine::MeshData crateStack() {
    MeshBuilder b;
    const glm::vec2 a(0.0f), c(1.0f);
    b.boxRegion({-1.5f, 0.0f, -0.6f}, {-0.3f, 1.2f, 0.6f}, a, c);
    b.boxRegion({-0.25f, 0.0f, -0.55f}, {0.95f, 1.2f, 0.65f}, a, c);
    b.push(glm::translate(glm::mat4(1.0f), glm::vec3(-0.8f, 1.2f, 0.0f)) *
           glm::rotate(glm::mat4(1.0f), 0.2f, glm::vec3(0, 1, 0)));
    b.boxRegion({-0.55f, 0.0f, -0.55f}, {0.55f, 1.1f, 0.55f}, a, c);
    b.pop();
    b.boxRegion({1.0f, 0.0f, -0.4f}, {1.8f, 0.8f, 0.4f}, a, c);
    return b.data();
}

engine::MeshData palletStack() {
    MeshBuilder b;
    for (int i = 0; i < 7; ++i) {
        b.push(glm::rotate(glm::mat4(1.0f), 0.04f * float((i * 5) % 3 - 1), glm::vec3(0, 1, 0)));
        pallet(b, {0.0f, float(i) * 0.145f, 0.0f});
        b.pop();
    }
    return b.data();
}

engine::MeshData drums() {
    MeshBuilder b;
    drum(b, {0, 0, 0});
    drum(b, {0.62f, 0, 0.1f});
    drum(b, {0.3f, 0, 0.6f});
    // One on its side.
    b.push(glm::translate(glm::mat4(1.0f), glm::vec3(-0.75f, 0.29f, 0.45f)) *
           glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(0, 0, 1)) *
           glm::rotate(glm::mat4(1.0f), 0.6f, glm::vec3(0, 1, 0)));
    drum(b, {0, -0.44f, 0});
    b.pop();
    return b.data();
}

// A shipping container, 6.06 m along X, 2.44 m wide, 2.59 m tall, doors at +X.
engine::MeshData container() {
    MeshBuilder b;
    const float x = 3.03f, z = 1.22f, h = 2.59f;
    b.box({-x, 0.0f, -z}, {x, h, z}, 2.0f, MeshBuilder::All & ~MeshBuilder::YNeg & ~MeshBuilder::XPos);
    // The doors: set back a little, with their locking bars.
    b.quadWorld({x, 0.05f, z - 0.05f}, {x, 0.05f, -z + 0.05f}, {x, h - 0.05f, -z + 0.05f},
                {x, h - 0.05f, z - 0.05f}, 2.0f);
    for (float zz : {-0.8f, -0.35f, 0.35f, 0.8f})
        b.tube({x + 0.04f, 0.1f, zz}, {x + 0.04f, h - 0.1f, zz}, 0.025f, 0.025f, 6, true, 1.0f);
    // Corner posts.
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            b.box({sx * x - 0.1f, 0.0f, sz * z - 0.1f}, {sx * x + 0.1f, h, sz * z + 0.1f}, 1.0f);
    return b.data();
}

// A work lamp hanging from the roof on its cable: the shade, and the cable up to `cable` m above.
engine::MeshData workLampShade(float cable) {
    MeshBuilder b;
    b.lathe({{0.42f, -0.05f}, {0.4f, 0.0f}, {0.3f, 0.18f}, {0.12f, 0.32f}, {0.06f, 0.4f}, {0.0f, 0.42f}}, 16);
    b.tube({0, 0.4f, 0}, {0, 0.4f + cable, 0}, 0.012f, 0.012f, 4, false, 1.0f);
    return b.data();
}

engine::MeshData workLampBulb() {
    MeshBuilder b;
    b.blob({0, 0.08f, 0}, {0.13f, 0.1f, 0.13f}, 10, 6);
    return b.data();
}

}  // namespace

void addWarehouseMeshes(std::vector<MeshRecipe>& out) {
    out.push_back({"wh_walls", hallWalls()});
    out.push_back({"wh_windows", hallWindows()});
    out.push_back({"wh_plinth", hallPlinth()});
    out.push_back({"wh_roof", hallRoof()});
    out.push_back({"wh_steel", hallSteel()});
    out.push_back({"wh_floor_12", floorTile(12.0f)});
    MeshBuilder hole;
    hole.floorWithHole(12.0f, {5.0f, 3.0f}, 6.0f);
    out.push_back({"wh_floor_12_pit", hole.data()});
    out.push_back({"wh_pit_rim", pitRim(5.0f, 3.0f)});
    out.push_back({"wh_pit_railing", pitRailing(5.0f, 3.0f)});
    out.push_back({"wh_floor_lines", floorLines(24.0f, 3.0f)});
    out.push_back({"rack_frame", rackFrame()});
    for (int style = 0; style < 3; ++style)
        out.push_back({"rack_goods_" + std::string(1, char('a' + style)), rackGoods(style)});
    out.push_back({"crate_stack", crateStack()});
    out.push_back({"pallet_stack", palletStack()});
    out.push_back({"drums", drums()});
    out.push_back({"container", container()});
    out.push_back({"work_lamp_shade", workLampShade(2.6f)});
    out.push_back({"work_lamp_bulb", workLampBulb()});
}

}  // namespace meshes
