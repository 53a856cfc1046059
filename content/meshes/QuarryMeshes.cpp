// The quarry at night: stepped rock faces and benches round a gravel floor with a flooded sump,
// boulders and stockpiles, the crusher and its conveyor, the site hut, fire barrels and torches.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "content/meshes/MeshArt.h"
#include "content/meshes/MeshBuilder.h"

namespace meshes {
namespace {

// The floor: 44 m along X, 34 m along Z, its corners rounded. Around it the faces step back 3 m
// per bench; face k rises from kTierTop[k] to kTierTop[k + 1].
constexpr float kHalfX = 22.0f, kHalfZ = 17.0f, kCorner = 4.0f, kBench = 3.0f;
constexpr int kTiers = 4;
constexpr float kTierTop[kTiers + 1] = {0.0f, 4.0f, 7.5f, 11.0f, 14.0f};
constexpr float kLean = 0.14f;  // faces lean back by this much per metre of height
// The sump in the north-east of the floor.
constexpr glm::vec2 kSumpLo{12.5f, -13.0f}, kSumpHi{17.5f, -9.0f};
constexpr float kSumpWater = -2.0f, kSumpDepth = -2.8f;

// Smooth value noise; with a `period` it repeats every that many cells along x.
float noise(float x, float y, int period, int salt) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int xi = int(fx), yi = int(fy);
    const float tx = x - fx, ty = y - fy;
    const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);
    auto at = [&](int i, int j) {
        if (period > 0) i = ((i % period) + period) % period;
        return latticeHash(i, j, salt);
    };
    const float a = glm::mix(at(xi, yi), at(xi + 1, yi), sx);
    const float b = glm::mix(at(xi, yi + 1), at(xi + 1, yi + 1), sx);
    return glm::mix(a, b, sy);
}

float fbm(float x, float y, int period, int salt, int octaves) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * noise(x, y, period, salt + o * 17);
        norm += amp;
        x *= 2.0f;
        y *= 2.0f;
        period *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}

// The floor's outline as eight pieces (four sides, four corner arcs), walked so that a face built
// along it with its height going up looks into the quarry. A place on it is a piece index plus the
// fraction along that piece; the benches further out are the same outline pushed outwards, so the
// same place on every bench lies on one line out from the floor.
struct Rim {
    glm::vec3 at;   // on the floor's outline, y = 0
    glm::vec3 out;  // horizontal, away from the floor
};

Rim rimAt(float place) {
    const int piece = std::clamp(int(place), 0, 7);
    const float f = place - float(piece);
    const float sx = kHalfX - kCorner, sz = kHalfZ - kCorner;
    auto arc = [&](glm::vec2 centre, float from) {
        const float a = from + f * glm::half_pi<float>();
        const glm::vec3 out(std::cos(a), 0.0f, std::sin(a));
        return Rim{glm::vec3(centre.x, 0.0f, centre.y) + out * kCorner, out};
    };
    switch (piece) {
        case 0:
            return {{glm::mix(-sx, sx, f), 0.0f, -kHalfZ}, {0, 0, -1}};
        case 1:
            return arc({sx, -sz}, -glm::half_pi<float>());
        case 2:
            return {{kHalfX, 0.0f, glm::mix(-sz, sz, f)}, {1, 0, 0}};
        case 3:
            return arc({sx, sz}, 0.0f);
        case 4:
            return {{glm::mix(sx, -sx, f), 0.0f, kHalfZ}, {0, 0, 1}};
        case 5:
            return arc({-sx, sz}, glm::half_pi<float>());
        case 6:
            return {{-kHalfX, 0.0f, glm::mix(sz, -sz, f)}, {-1, 0, 0}};
        default:
            return arc({-sx, -sz}, glm::pi<float>());
    }
}

// The places of the columns round the outline (the last one closes the loop on the first) and
// how far along the floor's outline each lies.
struct Columns {
    std::vector<float> place;
    std::vector<float> along;
    float length = 0.0f;
};

Columns rimColumns() {
    Columns c;
    const float sides[] = {2 * (kHalfX - kCorner), 2 * (kHalfZ - kCorner)};
    float s = 0.0f;
    for (int piece = 0; piece < 8; ++piece) {
        const bool corner = piece % 2 == 1;
        const float len = corner ? glm::half_pi<float>() * kCorner : sides[(piece / 2) % 2];
        const int n = corner ? 16 : int(std::ceil(len / 0.6f));
        for (int i = 0; i < n; ++i) {
            c.place.push_back(float(piece) + float(i) / float(n));
            c.along.push_back(s + len * float(i) / float(n));
        }
        s += len;
    }
    c.place.push_back(8.0f - 1e-6f);
    c.along.push_back(s);
    c.length = s;
    return c;
}

// How far the rock stands back from its bench line at a height: broad bulges, strata that jut out
// or weather back in bands, and vertical joints. Never negative, so no rock stands in front of the
// line the colliders follow.
float rockDepth(float along, float y, float length) {
    const int cells = int(std::round(length / 5.0f));
    const float x = along / length * float(cells);
    float d = 0.55f * fbm(x, y / 4.0f, cells, 11, 3);
    const float band = std::floor(y / 1.1f + 0.6f * noise(x * 0.7f, 0.0f, 0, 29));
    d += 0.4f * noise(x * 1.6f, band * 3.1f, int(float(cells) * 1.6f), 37);
    const float joint = noise(x * 3.0f, 0.0f, cells * 3, 41);
    d += 0.25f * glm::smoothstep(0.72f, 0.8f, joint);
    return d;
}

struct Grid {
    std::vector<glm::vec3> p;
    int cols = 0, rows = 0;
    glm::vec3& at(int c, int r) { return p[size_t(r * cols + c)]; }
};

// Writes a grid into `b`: columns wrap round the loop (the last repeats the first), rows are
// clamped; triangles wound so that (next column) x (next row) is their front.
void emitGrid(MeshBuilder& b, Grid& g, const std::vector<glm::vec2>& uv) {
    engine::MeshData m;
    const int loop = g.cols - 1;
    for (int r = 0; r < g.rows; ++r)
        for (int c = 0; c < g.cols; ++c) {
            const int cl = c == 0 ? loop - 1 : c - 1, cr = c == loop ? 1 : c + 1;
            const glm::vec3 ds = g.at(cr, r) - g.at(cl, r);
            const glm::vec3 dt = g.at(c, std::min(r + 1, g.rows - 1)) - g.at(c, std::max(r - 1, 0));
            glm::vec3 n = glm::cross(ds, dt);
            n = glm::dot(n, n) > 1e-12f ? glm::normalize(n) : glm::vec3(0, 1, 0);
            m.positions.push_back(g.at(c, r));
            m.normals.push_back(n);
            m.uvs.push_back(uv[size_t(r * g.cols + c)]);
        }
    for (int r = 0; r + 1 < g.rows; ++r)
        for (int c = 0; c + 1 < g.cols; ++c) {
            const auto i0 = std::uint32_t(r * g.cols + c), i1 = i0 + 1, i2 = i0 + std::uint32_t(g.cols),
                       i3 = i2 + 1;
            m.indices.insert(m.indices.end(), {i0, i1, i3, i0, i3, i2});
        }
    b.append(m);
}

// Where the rock of face `tier` stands at a column and height.
glm::vec3 facePoint(const Columns& cols, int c, int tier, float y) {
    const Rim rim = rimAt(cols.place[size_t(c)]);
    const float y0 = kTierTop[tier];
    const float back = kBench * float(tier) + kLean * std::max(y - y0, 0.0f) +
                       rockDepth(cols.along[size_t(c)], y, cols.length);
    return rim.at + rim.out * back + glm::vec3(0.0f, y, 0.0f);
}

engine::MeshData quarryFaces() {
    MeshBuilder b;
    const Columns cols = rimColumns();
    const float uSpan = cols.length / std::round(cols.length / 6.0f);
    for (int tier = 0; tier < kTiers; ++tier) {
        const float y0 = kTierTop[tier], y1 = kTierTop[tier + 1];
        const int rows = int(std::ceil((y1 - y0) / 0.35f)) + 1;
        Grid g{{}, int(cols.place.size()), rows};
        std::vector<glm::vec2> uv;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < g.cols; ++c) {
                // The lowest face tucks under the floor; the others start on their bench.
                float y = glm::mix(y0, y1, float(r) / float(rows - 1));
                if (tier == 0 && r == 0) y = -0.3f;
                g.p.push_back(facePoint(cols, c, tier, y));
                uv.emplace_back(cols.along[size_t(c)] / uSpan, -y / 6.0f);
            }
        emitGrid(b, g, uv);
    }
    return b.data();
}

// The benches between the faces, scattered with scree, and the ground beyond the top face.
engine::MeshData quarryBenches() {
    MeshBuilder b;
    const Columns cols = rimColumns();
    for (int tier = 0; tier < kTiers; ++tier) {
        const float y = kTierTop[tier + 1];
        const bool top = tier == kTiers - 1;
        const int rows = top ? 4 : 3;
        Grid g{{}, int(cols.place.size()), rows};
        std::vector<glm::vec2> uv;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < g.cols; ++c) {
                const Rim rim = rimAt(cols.place[size_t(c)]);
                const glm::vec3 inner = facePoint(cols, c, tier, y);
                glm::vec3 p;
                if (r == 0) {
                    p = inner;
                } else if (!top && r == rows - 1) {
                    p = facePoint(cols, c, tier + 1, y);
                } else {
                    // Scree heaped against the foot of the face behind.
                    const float out = top ? kBench * float(tier) + 2.0f + 4.0f * float(r * r)
                                          : kBench * float(tier + 1) - 0.9f;
                    const float heap = 0.25f + 0.3f * noise(cols.along[size_t(c)] / 2.0f, float(tier), 0, 53);
                    p = rim.at + rim.out * out + glm::vec3(0.0f, y + (top ? 0.0f : heap), 0.0f);
                }
                g.p.push_back(p);
                uv.emplace_back(p.x / 4.0f, p.z / 4.0f);
            }
        // Outwards across a bench, rows run from the face's top to the next face's foot.
        emitGrid(b, g, uv);
    }
    return b.data();
}

// The gravel floor, reaching in under the faces, open over the sump.
engine::MeshData quarryFloor() {
    MeshBuilder b;
    const float x0 = -kHalfX - 3.0f, x1 = kHalfX + 3.0f, z0 = -kHalfZ - 3.0f, z1 = kHalfZ + 3.0f;
    auto rect = [&](float ax, float az, float bx, float bz) {
        if (bx - ax < 1e-3f || bz - az < 1e-3f) return;
        b.quad({ax, 0, bz}, {bx, 0, bz}, {bx, 0, az}, {ax, 0, az}, glm::vec2(ax, bz) / 4.0f,
               glm::vec2(bx, bz) / 4.0f, glm::vec2(bx, az) / 4.0f, glm::vec2(ax, az) / 4.0f);
    };
    rect(x0, z0, x1, kSumpLo.y);
    rect(x0, kSumpHi.y, x1, z1);
    rect(x0, kSumpLo.y, kSumpLo.x, kSumpHi.y);
    rect(kSumpHi.x, kSumpLo.y, x1, kSumpHi.y);
    return b.data();
}

// The sump's walls of broken rock down to below the water, facing into the hole.
engine::MeshData sumpWalls() {
    MeshBuilder b;
    const glm::vec3 c[] = {{kSumpLo.x, 0, kSumpLo.y},
                           {kSumpHi.x, 0, kSumpLo.y},
                           {kSumpHi.x, 0, kSumpHi.y},
                           {kSumpLo.x, 0, kSumpHi.y}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 a = c[i], e = c[(i + 1) % 4];
        const glm::vec3 down(0.0f, kSumpDepth, 0.0f);
        b.quadWorld(a + down, e + down, e, a, 3.0f);
    }
    return b.data();
}

engine::MeshData sumpWater() {
    MeshBuilder b;
    b.quadWorld({kSumpLo.x, kSumpWater, kSumpHi.y}, {kSumpHi.x, kSumpWater, kSumpHi.y},
                {kSumpHi.x, kSumpWater, kSumpLo.y}, {kSumpLo.x, kSumpWater, kSumpLo.y}, 4.0f);
    return b.data();
}

// A blasted stone: a squashed sphere pushed about by noise and cut flat by a few planes, its
// underside flattened into the ground.
// Level 1 and 2 are the same stone with fewer facets, for far away.
engine::MeshData boulder(glm::vec3 size, int salt, int level = 0) {
    const int segments[] = {22, 16, 11}, rings[] = {16, 12, 8};
    std::vector<glm::vec4> cuts;
    for (int i = 0; i < 7; ++i) {
        const float a = glm::two_pi<float>() * latticeHash(i, 1, salt),
                    e = 1.2f * (latticeHash(i, 2, salt) - 0.35f);
        cuts.emplace_back(std::cos(e) * std::sin(a), std::sin(e), std::cos(e) * std::cos(a),
                          0.62f + 0.25f * latticeHash(i, 3, salt));
    }
    MeshBuilder b;
    b.blob({0, size.y * 0.42f, 0}, size * 0.5f, segments[level], rings[level], [salt, &cuts](glm::vec3 p) {
        glm::vec3 q = p * (0.85f + 0.3f * fbm(p.x * 1.4f + 3.0f, p.z * 1.4f + p.y * 1.1f, 0, salt, 4));
        for (const glm::vec4& c : cuts) {
            const glm::vec3 n(c);
            const float over = glm::dot(q, n) - c.w;
            if (over > 0.0f) q -= n * over;
        }
        q.y = std::max(q.y, -0.84f);
        return q;
    });
    // The rock picture laid on from the side each face looks to, its beds level as in the faces.
    engine::MeshData m = b.data();
    for (size_t i = 0; i < m.positions.size(); ++i) {
        const glm::vec3 p = m.positions[i], n = glm::abs(m.normals[i]);
        m.uvs[i] = n.y > std::max(n.x, n.z) ? glm::vec2(p.x, p.z) / 3.0f
                   : n.x > n.z              ? glm::vec2(p.z, -p.y) / 3.0f
                                            : glm::vec2(p.x, -p.y) / 3.0f;
    }
    return m;
}

// A few stones lying together, for the foot of the faces and the sump's edge.
engine::MeshData rubble(int level = 0) {
    MeshBuilder b;
    const glm::vec4 stones[] = {{0.0f, 0.0f, 0.0f, 0.7f},   {0.9f, 0.0f, 0.4f, 0.45f},
                                {-0.8f, 0.0f, 0.5f, 0.5f},  {0.3f, 0.0f, -0.8f, 0.4f},
                                {-0.4f, 0.0f, -0.6f, 0.3f}, {1.5f, 0.0f, -0.3f, 0.35f}};
    int salt = 60;
    for (const glm::vec4& s : stones) {
        engine::MeshData one = boulder(glm::vec3(s.w * 1.3f, s.w * 0.8f, s.w), salt++, level);
        b.push(glm::translate(glm::mat4(1.0f), glm::vec3(s.x, -0.05f, s.z)) *
               glm::rotate(glm::mat4(1.0f), float(salt), glm::vec3(0, 1, 0)));
        b.append(one);
        b.pop();
    }
    return b.data();
}

// A stockpile of crushed stone: the cap of a sphere `radius` across at its foot and `height` tall,
// its surface a little lumpy (the collider is the smooth sphere).
engine::MeshData stockpile(float radius, float height) {
    const float r = (radius * radius + height * height) / (2.0f * height);
    const float below = r - height;
    MeshBuilder b;
    const int rings = 14, segs = 36;
    engine::MeshData m;
    for (int i = 0; i <= rings; ++i) {
        const float t = float(i) / float(rings);  // 0 at the top, 1 at the foot
        const float phi = t * std::acos(below / r);
        for (int s = 0; s <= segs; ++s) {
            const float a = glm::two_pi<float>() * float(s) / float(segs);
            const glm::vec3 dir(std::sin(phi) * std::sin(a), std::cos(phi), std::sin(phi) * std::cos(a));
            const float lump = 0.18f * (noise(float(s % segs) * 0.5f, float(i) * 0.7f, segs / 2, 71) - 0.5f);
            const float k = i == rings ? 0.0f : lump;
            glm::vec3 p = dir * (r + k) - glm::vec3(0.0f, below, 0.0f);
            if (i == rings) p.y = -0.05f;
            m.positions.push_back(p);
            m.normals.push_back(dir);
            m.uvs.emplace_back(p.x / 4.0f, p.z / 4.0f);
        }
    }
    const auto stride = std::uint32_t(segs + 1);
    for (int i = 0; i < rings; ++i)
        for (int s = 0; s < segs; ++s) {
            const std::uint32_t i0 = std::uint32_t(i) * stride + std::uint32_t(s), i1 = i0 + 1,
                                i2 = i0 + stride, i3 = i2 + 1;
            m.indices.insert(m.indices.end(), {i0, i2, i3, i0, i3, i1});
        }
    b.append(m);
    return b.data();
}

// The crusher's concrete plinth: a block 4 m square and 2.4 m tall with a discharge opening.
engine::MeshData crusherBase() {
    MeshBuilder b;
    b.box({-2.0f, 0.0f, -2.0f}, {2.0f, 2.4f, 2.0f}, 2.5f, MeshBuilder::All & ~MeshBuilder::YNeg);
    b.box({-2.3f, 0.0f, -2.3f}, {2.3f, 0.35f, 2.3f}, 2.5f, MeshBuilder::All & ~MeshBuilder::YNeg);
    return b.data();
}

// An I-section or channel along `a` to `c`, `w` wide and `h` deep, for the plant's steelwork.
void beam(MeshBuilder& b, glm::vec3 a, glm::vec3 c, float w, float h) {
    const float len = b.pushAlong(a, c);
    b.box({-w / 2, -h / 2, 0}, {w / 2, h / 2, len}, 1.0f);
    b.pop();
}

// The conveyor from the crusher's discharge (+X of the crusher) up to its head over the stockpile.
constexpr glm::vec3 kBeltFoot{2.2f, 1.0f, 0.0f}, kBeltHead{12.5f, 4.6f, 0.0f};
constexpr float kBeltHalf = 0.5f;

// The rusted steel of the plant: the hopper on the plinth, its jaw housing and flywheels, the
// conveyor's side channels, rollers and trestles. In the crusher's frame.
engine::MeshData plantSteel() {
    MeshBuilder b;
    // The hopper: a funnel from 4.6 m square at the top to 2 m at the plinth, walls seen both ways.
    const float top = 5.0f, lo = 2.4f;
    const glm::vec2 t(2.3f, 2.3f), l(1.0f, 1.0f);
    const glm::vec3 ring[2][4] = {{{-l.x, lo, -l.y}, {l.x, lo, -l.y}, {l.x, lo, l.y}, {-l.x, lo, l.y}},
                                  {{-t.x, top, -t.y}, {t.x, top, -t.y}, {t.x, top, t.y}, {-t.x, top, t.y}}};
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        b.quadWorld(ring[0][j], ring[0][i], ring[1][i], ring[1][j], 2.0f);  // outside
        b.quadWorld(ring[0][i], ring[0][j], ring[1][j], ring[1][i], 2.0f);  // inside
    }
    // Its rim, and the housing of the jaws below the hopper on the discharge side.
    for (int i = 0; i < 4; ++i) beam(b, ring[1][i], ring[1][(i + 1) % 4], 0.16f, 0.16f);
    b.box({1.2f, 1.2f, -0.9f}, {2.25f, 2.4f, 0.9f}, 1.0f);
    for (float z : {-1.15f, 1.15f}) {
        b.push(glm::translate(glm::mat4(1.0f), glm::vec3(0.2f, 3.1f, z)) *
               glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1, 0, 0)));
        b.tube({0, -0.12f, 0}, {0, 0.12f, 0}, 0.75f, 0.75f, 20, true, 1.0f);
        b.pop();
    }
    // The conveyor's frame: two channels, rollers under the belt, trestles down to the ground.
    const glm::vec3 along = glm::normalize(kBeltHead - kBeltFoot);
    for (float z : {-kBeltHalf - 0.08f, kBeltHalf + 0.08f})
        beam(b, kBeltFoot + glm::vec3(0, -0.1f, z), kBeltHead + glm::vec3(0, -0.1f, z), 0.08f, 0.28f);
    const float len = glm::length(kBeltHead - kBeltFoot);
    for (float s = 0.4f; s < len; s += 0.9f) {
        const glm::vec3 p = kBeltFoot + along * s + glm::vec3(0, -0.12f, 0);
        b.tube(p + glm::vec3(0, 0, -kBeltHalf), p + glm::vec3(0, 0, kBeltHalf), 0.06f, 0.06f, 8, true, 1.0f);
    }
    for (float x : {5.0f, 8.0f, 11.0f}) {
        const float f = (x - kBeltFoot.x) / (kBeltHead.x - kBeltFoot.x);
        const float y = glm::mix(kBeltFoot.y, kBeltHead.y, f) - 0.25f;
        for (float z : {-0.75f, 0.75f}) beam(b, {x - 0.1f, 0.0f, z * 1.4f}, {x, y, z * 0.8f}, 0.12f, 0.12f);
        beam(b, {x, y, -0.75f}, {x, y, 0.75f}, 0.1f, 0.1f);
        beam(b, {x - 0.05f, y * 0.4f, -0.95f}, {x - 0.05f, y * 0.4f, 0.95f}, 0.08f, 0.08f);
    }
    // The head drum over the pile.
    b.tube(kBeltHead + glm::vec3(0.2f, 0.05f, -kBeltHalf - 0.1f),
           kBeltHead + glm::vec3(0.2f, 0.05f, kBeltHalf + 0.1f), 0.3f, 0.3f, 14, true, 1.0f);
    return b.data();
}

engine::MeshData plantBelt() {
    MeshBuilder b;
    const glm::vec3 f = kBeltFoot, h = kBeltHead;
    b.quadWorld(f + glm::vec3(0, 0, kBeltHalf), h + glm::vec3(0, 0, kBeltHalf),
                h + glm::vec3(0, 0, -kBeltHalf), f + glm::vec3(0, 0, -kBeltHalf), 2.0f);
    b.quadWorld(h + glm::vec3(0, -0.25f, kBeltHalf), f + glm::vec3(0, -0.25f, kBeltHalf),
                f + glm::vec3(0, -0.25f, -kBeltHalf), h + glm::vec3(0, -0.25f, -kBeltHalf), 2.0f);
    return b.data();
}

// The site hut: a cabin 6 m along X, 2.6 m deep, 2.7 m tall on blocks, its door and two windows
// on the -Z side. The shell in corrugated sheet.
constexpr float kHutX = 3.0f, kHutZ = 1.3f, kHutFloor = 0.3f, kHutTop = 2.9f;
constexpr float kDoorX0 = -2.3f, kDoorX1 = -1.4f, kDoorTop = 2.3f;
const glm::vec4 kHutWindows[] = {{-0.4f, 0.9f, 1.3f, 2.2f}, {1.3f, 2.6f, 1.3f, 2.2f}};  // x0 x1 y0 y1

engine::MeshData hutShell() {
    MeshBuilder b;
    // The front (-Z) in bands between the edges of its openings, each band cut where an opening
    // spans it whole.
    std::vector<glm::vec4> holes(std::begin(kHutWindows), std::end(kHutWindows));
    holes.push_back({kDoorX0, kDoorX1, kHutFloor, kDoorTop});
    std::vector<float> breaks{kHutFloor, kHutTop};
    for (const glm::vec4& h : holes) breaks.insert(breaks.end(), {h.z, h.w});
    std::sort(breaks.begin(), breaks.end());
    for (size_t i = 0; i + 1 < breaks.size(); ++i) {
        const float y0 = breaks[i], y1 = breaks[i + 1];
        if (y1 - y0 < 1e-3f) continue;
        std::vector<std::pair<float, float>> cut;
        for (const glm::vec4& h : holes)
            if (h.z <= y0 + 1e-4f && h.w >= y1 - 1e-4f) cut.emplace_back(h.x, h.y);
        std::sort(cut.begin(), cut.end());
        float x = -kHutX;
        auto piece = [&](float x0, float x1) {
            if (x1 - x0 > 1e-3f)
                b.quadWorld({x1, y0, -kHutZ}, {x0, y0, -kHutZ}, {x0, y1, -kHutZ}, {x1, y1, -kHutZ}, 2.0f);
        };
        for (const auto& [c0, c1] : cut) {
            piece(x, c0);
            x = c1;
        }
        piece(x, kHutX);
    }
    b.quadWorld({-kHutX, kHutFloor, kHutZ}, {kHutX, kHutFloor, kHutZ}, {kHutX, kHutTop, kHutZ},
                {-kHutX, kHutTop, kHutZ}, 2.0f);
    b.quadWorld({kHutX, kHutFloor, kHutZ}, {kHutX, kHutFloor, -kHutZ}, {kHutX, kHutTop, -kHutZ},
                {kHutX, kHutTop, kHutZ}, 2.0f);
    b.quadWorld({-kHutX, kHutFloor, -kHutZ}, {-kHutX, kHutFloor, kHutZ}, {-kHutX, kHutTop, kHutZ},
                {-kHutX, kHutTop, -kHutZ}, 2.0f);
    // The roof, overhanging a little and falling to the back.
    b.box({-kHutX - 0.15f, kHutTop, -kHutZ - 0.2f}, {kHutX + 0.15f, kHutTop + 0.12f, kHutZ + 0.15f}, 2.0f);
    return b.data();
}

// The hut's steel: the frame at its corners and openings, the blocks it stands on, the step.
engine::MeshData hutFrame() {
    MeshBuilder b;
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f})
            b.box({sx * kHutX - 0.08f, kHutFloor, sz * kHutZ - 0.08f},
                  {sx * kHutX + 0.08f, kHutTop, sz * kHutZ + 0.08f}, 1.0f);
    b.box({-kHutX - 0.08f, kHutFloor - 0.12f, -kHutZ - 0.08f}, {kHutX + 0.08f, kHutFloor, kHutZ + 0.08f},
          1.0f);
    for (float x : {-2.6f, 0.0f, 2.6f})
        for (float z : {-1.0f, 1.0f})
            b.box({x - 0.2f, 0.0f, z - 0.15f}, {x + 0.2f, kHutFloor - 0.12f, z + 0.15f}, 1.0f);
    for (const glm::vec4& w : kHutWindows) {
        b.box({w.x - 0.05f, w.z - 0.06f, -kHutZ - 0.06f}, {w.y + 0.05f, w.z, -kHutZ + 0.02f}, 1.0f);
        b.box({w.x - 0.05f, w.w, -kHutZ - 0.06f}, {w.y + 0.05f, w.w + 0.05f, -kHutZ + 0.02f}, 1.0f);
        b.box({(w.x + w.y) / 2 - 0.02f, w.z, -kHutZ - 0.04f}, {(w.x + w.y) / 2 + 0.02f, w.w, -kHutZ}, 1.0f);
    }
    // A steel step below the door.
    b.box({kDoorX0 - 0.2f, 0.0f, -kHutZ - 0.7f}, {kDoorX1 + 0.2f, 0.16f, -kHutZ}, 1.0f);
    return b.data();
}

// The door, ajar, and the window panes of the lit room inside.
engine::MeshData hutDoor() {
    MeshBuilder b;
    b.push(glm::translate(glm::mat4(1.0f), glm::vec3(kDoorX0, kHutFloor, -kHutZ)) *
           glm::rotate(glm::mat4(1.0f), 0.5f, glm::vec3(0, 1, 0)));
    b.box({0.0f, 0.0f, -0.05f}, {kDoorX1 - kDoorX0, kDoorTop - kHutFloor, 0.0f}, 1.0f);
    b.pop();
    return b.data();
}

engine::MeshData hutWindows() {
    MeshBuilder b;
    for (const glm::vec4& w : kHutWindows)
        b.quadRegion({w.y, w.z, -kHutZ + 0.03f}, {w.x, w.z, -kHutZ + 0.03f}, {w.x, w.w, -kHutZ + 0.03f},
                     {w.y, w.w, -kHutZ + 0.03f}, {0, 0}, {1, 1});
    // The doorway: the lit room seen past the open door, set back inside.
    b.quadRegion({kDoorX1, kHutFloor, -kHutZ + 0.6f}, {kDoorX0, kHutFloor, -kHutZ + 0.6f},
                 {kDoorX0, kDoorTop, -kHutZ + 0.6f}, {kDoorX1, kDoorTop, -kHutZ + 0.6f}, {0, 0}, {1, 1});
    return b.data();
}

// An oil drum burning: the drum with its top cut open and holes punched round its foot.
engine::MeshData fireBarrel() {
    MeshBuilder b;
    b.tube({0, 0, 0}, {0, 0.88f, 0}, 0.29f, 0.29f, 16, false, 1.0f);
    for (float y : {0.3f, 0.6f}) b.tube({0, y - 0.02f, 0}, {0, y + 0.02f, 0}, 0.3f, 0.3f, 16, false, 1.0f);
    return b.data();
}

// The glowing coals inside the drum, and the air holes round its foot.
engine::MeshData fireEmbers() {
    MeshBuilder b;
    b.blob({0, 0.74f, 0}, {0.26f, 0.08f, 0.26f}, 12, 6,
           [](glm::vec3 p) { return p * (0.85f + 0.3f * noise(p.x * 3.0f + 5.0f, p.z * 3.0f, 0, 81)); });
    for (int i = 0; i < 6; ++i) {
        const float a = glm::two_pi<float>() * float(i) / 6.0f;
        const glm::vec3 d(std::sin(a), 0.0f, std::cos(a));
        const glm::vec3 side(d.z, 0.0f, -d.x);
        const glm::vec3 c = d * 0.295f + glm::vec3(0, 0.12f, 0);
        b.quadRegion(c - side * 0.06f + glm::vec3(0, -0.04f, 0), c + side * 0.06f + glm::vec3(0, -0.04f, 0),
                     c + side * 0.06f + glm::vec3(0, 0.04f, 0), c - side * 0.06f + glm::vec3(0, 0.04f, 0),
                     {0, 0}, {1, 1});
    }
    return b.data();
}

// Flames: a few crossed cards standing in the fire, `height` tall, their picture's foot at the base.
engine::MeshData flames(float radius, float height) {
    MeshBuilder b;
    for (int i = 0; i < 3; ++i) {
        const float a = glm::pi<float>() * float(i) / 3.0f;
        const glm::vec3 d(std::cos(a) * radius, 0.0f, std::sin(a) * radius);
        b.quadRegion(-d, d, d + glm::vec3(0, height, 0), -d + glm::vec3(0, height, 0), {0, 0}, {1, 1});
    }
    return b.data();
}

// A torch: a stake driven into the gravel with a tarred head bound at its top, 1.9 m.
engine::MeshData torchStake() {
    MeshBuilder b;
    b.tube({0, 0, 0}, {0.02f, 1.75f, 0.01f}, 0.035f, 0.03f, 8, true, 1.0f);
    b.tube({0.02f, 1.6f, 0.01f}, {0.02f, 1.9f, 0.01f}, 0.07f, 0.06f, 10, true, 1.0f);
    return b.data();
}

}  // namespace

void addQuarryMeshes(std::vector<MeshRecipe>& out) {
    out.push_back({"qr_faces", quarryFaces()});
    out.push_back({"qr_benches", quarryBenches()});
    out.push_back({"qr_floor", quarryFloor()});
    out.push_back({"qr_sump_walls", sumpWalls()});
    out.push_back({"qr_sump_water", sumpWater()});
    // Each stone with its coarser forms for far away (<name>_lod1, _lod2), as the renderer finds them.
    for (int level = 0; level <= 2; ++level) {
        const std::string lod = level == 0 ? "" : "_lod" + std::to_string(level);
        out.push_back({"qr_boulder_a" + lod, boulder({2.6f, 1.9f, 2.1f}, 91, level)});
        out.push_back({"qr_boulder_b" + lod, boulder({3.4f, 1.4f, 1.9f}, 93, level)});
        out.push_back({"qr_boulder_c" + lod, boulder({1.6f, 1.3f, 1.5f}, 97, level)});
        out.push_back({"qr_rubble" + lod, rubble(level)});
    }
    out.push_back({"qr_stockpile", stockpile(5.0f, 3.0f)});
    out.push_back({"qr_crusher_base", crusherBase()});
    out.push_back({"qr_plant_steel", plantSteel()});
    out.push_back({"qr_plant_belt", plantBelt()});
    out.push_back({"qr_hut_shell", hutShell()});
    out.push_back({"qr_hut_frame", hutFrame()});
    out.push_back({"qr_hut_door", hutDoor()});
    out.push_back({"qr_hut_windows", hutWindows()});
    out.push_back({"qr_fire_barrel", fireBarrel()});
    out.push_back({"qr_fire_embers", fireEmbers()});
    out.push_back({"qr_flames", flames(0.22f, 0.75f)});
    out.push_back({"qr_torch_flames", flames(0.12f, 0.5f)});
    out.push_back({"qr_torch", torchStake()});
}

}  // namespace meshes
