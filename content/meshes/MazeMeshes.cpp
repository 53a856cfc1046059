// The hedge maze: clipped hedges in runs of whole maze cells, the stained boundary wall, the
// gravel ground, the gate, and the garden pieces left in its squares (a dry fountain, stone
// benches, an urn on its plinth, an old lantern post).
#include <algorithm>
#include <array>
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

// One maze cell is 4 m from wall line to wall line; a hedge is 0.9 m thick and 5 m tall (its top
// lost in the fog from a few cells away), so a run of n cells is n * 4 m plus the thickness that
// closes the corners at both ends.
constexpr float kCell = 4.0f, kHedgeHalf = 0.45f, kHedgeTop = 5.0f;
constexpr float kWallHalf = 0.3f, kWallTop = 4.2f;

// Smooth value noise in about -1..1 over a lattice of `cell` metres.
float noise(float x, float y, float cell, std::uint32_t salt) {
    const float fx = x / cell, fy = y / cell;
    const int ix = int(std::floor(fx)), iy = int(std::floor(fy));
    const float tx = glm::smoothstep(0.0f, 1.0f, fx - float(ix)),
                ty = glm::smoothstep(0.0f, 1.0f, fy - float(iy));
    const float a = glm::mix(latticeHash(ix, iy, salt), latticeHash(ix + 1, iy, salt), tx);
    const float b = glm::mix(latticeHash(ix, iy + 1, salt), latticeHash(ix + 1, iy + 1, salt), tx);
    return glm::mix(a, b, ty) * 2.0f - 1.0f;
}

// A clipped hedge along X, centred on the origin: a swept cross-section that swells a little
// above the roots and rounds over the top, its surface pushed in and out by lumps of foliage.
// Level 1 and 2 are the same hedge in fewer facets along and across, for far away.
engine::MeshData hedge(float length, std::uint32_t salt, int level = 0) {
    // The cross-section from the foot of the -Z side, over the top, down to the foot of +Z.
    std::vector<glm::vec2> section;  // (z, y)
    const int up = std::array{8, 4, 3}[size_t(level)], round = std::array{4, 2, 2}[size_t(level)];
    const float stepLength = std::array{0.45f, 0.9f, 1.5f}[size_t(level)];
    for (int i = 0; i <= up; ++i) {
        const float t = float(i) / float(up);
        const float y = t * (kHedgeTop - 0.25f);
        const float w =
            kHedgeHalf - 0.06f * (1.0f - glm::smoothstep(0.0f, 0.25f, t)) + 0.03f * std::sin(t * 3.0f);
        section.emplace_back(-w, y);
    }
    const float shoulder = kHedgeHalf + 0.03f * std::sin(3.0f * (1.0f - 0.25f / kHedgeTop));
    for (int i = 1; i < round; ++i) {
        const float a = glm::half_pi<float>() * float(i) / float(round);
        section.emplace_back(-shoulder + 0.25f * (1.0f - std::cos(a)),
                             kHedgeTop - 0.25f + 0.25f * std::sin(a));
    }
    section.emplace_back(-shoulder + 0.25f, kHedgeTop);
    section.emplace_back(shoulder - 0.25f, kHedgeTop);
    for (int i = round - 1; i >= 1; --i) {
        const float a = glm::half_pi<float>() * float(i) / float(round);
        section.emplace_back(shoulder - 0.25f * (1.0f - std::cos(a)),
                             kHedgeTop - 0.25f + 0.25f * std::sin(a));
    }
    for (int i = up; i >= 0; --i) section.emplace_back(-section[size_t(i)].x, section[size_t(i)].y);

    const size_t n = section.size();
    std::vector<float> arc(n, 0.0f);
    std::vector<glm::vec2> normal(n);
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) arc[i] = arc[i - 1] + glm::length(section[i] - section[i - 1]);
        const glm::vec2 t = glm::normalize(section[std::min(i + 1, n - 1)] - section[i > 0 ? i - 1 : 0]);
        normal[i] = glm::vec2(-t.y, t.x);  // outwards: the section runs clockwise seen from +X
    }
    const int steps = std::max(2, int(std::round(length / stepLength)));
    const float span = 2.0f;
    auto lump = [&](float x, float s) {
        return 0.075f * noise(x, s, 0.55f, salt) + 0.035f * noise(x, s, 0.23f, salt + 7);
    };
    engine::MeshData m;
    for (int k = 0; k <= steps; ++k) {
        const float x = -length / 2 + length * float(k) / float(steps);
        for (size_t i = 0; i < n; ++i) {
            const float d = section[i].y < 0.05f ? 0.0f : lump(x, arc[i]);
            const glm::vec2 p = section[i] + normal[i] * d;
            m.positions.emplace_back(x, p.y, p.x);
            m.normals.push_back(glm::normalize(glm::vec3(0.0f, normal[i].y, normal[i].x)));
            m.uvs.emplace_back(x / span, arc[i] / span);
        }
    }
    for (int k = 0; k < steps; ++k)
        for (size_t i = 0; i + 1 < n; ++i) {
            const auto a = std::uint32_t(size_t(k) * n + i), b = a + 1, c = a + std::uint32_t(n), d = c + 1;
            m.indices.insert(m.indices.end(), {a, d, c, a, b, d});
        }
    // The cut ends along the same lumpy outline as the sides: laddered across between the two
    // faces up to where the top rounds over, and fanned from there over the top.
    for (int end = 0; end < 2; ++end) {
        const int k = end == 0 ? 0 : steps;
        const float x = end == 0 ? -length / 2 : length / 2;
        const glm::vec3 face(end == 0 ? -1.0f : 1.0f, 0.0f, 0.0f);
        auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
            if (end == 1)
                m.indices.insert(m.indices.end(), {a, b, c});
            else
                m.indices.insert(m.indices.end(), {a, c, b});
        };
        const auto first = std::uint32_t(m.positions.size());
        for (size_t i = 0; i < n; ++i) {
            m.positions.push_back(m.positions[size_t(k) * n + i]);
            m.normals.push_back(face);
            m.uvs.emplace_back(section[i].x / span, section[i].y / span);
        }
        for (size_t i = 0; i < size_t(up); ++i) {
            const auto l0 = first + std::uint32_t(i), l1 = l0 + 1;
            const auto r0 = first + std::uint32_t(n - 1 - i), r1 = r0 - 1;
            tri(l0, r1, r0);
            tri(l0, l1, r1);
        }
        const auto centre = std::uint32_t(m.positions.size());
        m.positions.emplace_back(x, section[size_t(up)].y, 0.0f);
        m.normals.push_back(face);
        m.uvs.emplace_back(0.0f, section[size_t(up)].y / span);
        for (size_t i = size_t(up); i + 1 < n - size_t(up); ++i)
            tri(centre, first + std::uint32_t(i), first + std::uint32_t(i + 1));
    }
    return m;
}

// The boundary wall along X, centred on the origin, seen from both sides: poured panels between
// pilasters at every cell line, a coping along the top.
engine::MeshData wall(float cells) {
    MeshBuilder b;
    const float half = cells * kCell / 2 + kWallHalf;
    b.box({-half, 0.0f, -kWallHalf}, {half, kWallTop - 0.2f, kWallHalf}, 4.2f,
          MeshBuilder::All & ~MeshBuilder::YNeg & ~MeshBuilder::YPos);
    b.box({-half, kWallTop - 0.2f, -kWallHalf - 0.08f}, {half, kWallTop, kWallHalf + 0.08f}, 4.2f,
          MeshBuilder::All & ~MeshBuilder::YNeg);
    for (int i = 0; i <= int(cells); ++i) {
        const float x = -cells * kCell / 2 + kCell * float(i);
        for (float side : {-1.0f, 1.0f}) {
            const float z0 = side * kWallHalf, z1 = side * (kWallHalf + 0.12f);
            b.box(
                {x - 0.3f, 0.0f, std::min(z0, z1)}, {x + 0.3f, kWallTop - 0.2f, std::max(z0, z1)}, 4.2f,
                MeshBuilder::All & ~MeshBuilder::YNeg & (side < 0 ? ~MeshBuilder::ZPos : ~MeshBuilder::ZNeg));
        }
    }
    return b.data();
}

engine::MeshData ground(float size) {
    MeshBuilder b;
    const float h = size / 2;
    b.quadWorld({-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, 3.0f);
    return b.data();
}

// Two square gate piers standing in the gap of the boundary wall, 4 m apart (centre to centre),
// with ball finials.
engine::MeshData gatePiers() {
    MeshBuilder b;
    for (float x : {-2.0f, 2.0f}) {
        b.box({x - 0.45f, 0.0f, -0.45f}, {x + 0.45f, 4.4f, 0.45f}, 2.0f,
              MeshBuilder::All & ~MeshBuilder::YNeg);
        b.box({x - 0.55f, 4.4f, -0.55f}, {x + 0.55f, 4.6f, 0.55f}, 2.0f,
              MeshBuilder::All & ~MeshBuilder::YNeg);
        b.blob({x, 4.85f, 0.0f}, glm::vec3(0.26f), 10, 8);
    }
    return b.data();
}

// The closed iron gate between the piers: two leaves of bars with rails and spear tips.
engine::MeshData gateIron() {
    MeshBuilder b;
    const float half = 1.55f;
    for (float y : {0.25f, 1.6f, 2.9f}) b.box({-half, y - 0.04f, -0.03f}, {half, y + 0.04f, 0.03f}, 1.0f);
    for (int i = 0; i <= 20; ++i) {
        const float x = -half + 2 * half * float(i) / 20.0f;
        const float top = 3.1f + 0.25f * std::cos(float(i) / 20.0f * glm::two_pi<float>());
        b.tube({x, 0.05f, 0.0f}, {x, top, 0.0f}, 0.018f, 0.018f, 6, false, 1.0f);
        b.tube({x, top, 0.0f}, {x, top + 0.16f, 0.0f}, 0.035f, 0.002f, 6, false, 1.0f);
    }
    // The chain and lock holding the leaves together.
    b.box({-0.09f, 1.35f, -0.08f}, {0.09f, 1.55f, 0.08f}, 1.0f);
    return b.data();
}

// A round basin with a thick rim and a pedestal carrying a smaller bowl, long dry.
engine::MeshData fountain() {
    MeshBuilder b;
    b.lathe({{1.65f, 0.0f},
             {1.65f, 0.5f},
             {1.7f, 0.56f},
             {1.7f, 0.66f},
             {1.45f, 0.68f},
             {1.4f, 0.6f},
             {1.36f, 0.22f},
             {0.34f, 0.2f},
             {0.26f, 0.45f},
             {0.22f, 1.0f},
             {0.3f, 1.1f},
             {0.7f, 1.25f},
             {0.72f, 1.32f},
             {0.6f, 1.34f},
             {0.3f, 1.26f},
             {0.12f, 1.3f},
             {0.1f, 1.6f},
             {0.16f, 1.7f},
             {0.01f, 1.78f}},
            28, glm::vec2(1.0f), 1.5f);
    return b.data();
}

// A slab bench on two blocks, 1.8 m long along X.
engine::MeshData bench() {
    MeshBuilder b;
    b.box({-0.9f, 0.38f, -0.22f}, {0.9f, 0.48f, 0.22f}, 1.0f);
    for (float x : {-0.65f, 0.65f})
        b.box({x - 0.12f, 0.0f, -0.17f}, {x + 0.12f, 0.38f, 0.17f}, 1.0f,
              MeshBuilder::All & ~MeshBuilder::YNeg);
    return b.data();
}

// A plinth and the urn on it.
engine::MeshData urn() {
    MeshBuilder b;
    b.box({-0.4f, 0.0f, -0.4f}, {0.4f, 0.9f, 0.4f}, 1.0f, MeshBuilder::All & ~MeshBuilder::YNeg);
    b.box({-0.48f, 0.9f, -0.48f}, {0.48f, 1.0f, 0.48f}, 1.0f, MeshBuilder::All & ~MeshBuilder::YNeg);
    b.push(glm::translate(glm::mat4(1.0f), {0.0f, 1.0f, 0.0f}));
    b.lathe({{0.16f, 0.0f},
             {0.2f, 0.04f},
             {0.1f, 0.12f},
             {0.09f, 0.2f},
             {0.28f, 0.42f},
             {0.3f, 0.6f},
             {0.22f, 0.78f},
             {0.26f, 0.84f},
             {0.25f, 0.88f},
             {0.18f, 0.86f},
             {0.02f, 0.8f}},
            20, glm::vec2(1.0f), 1.0f);
    b.pop();
    return b.data();
}

// An iron lantern post, 2.6 m, its cage at the top; the glass is a separate piece.
engine::MeshData lanternPost() {
    MeshBuilder b;
    b.tube({0, 0, 0}, {0, 0.25f, 0}, 0.12f, 0.08f, 10, true, 1.0f);
    b.tube({0, 0.25f, 0}, {0, 2.2f, 0}, 0.05f, 0.04f, 10, false, 1.0f);
    b.tube({0, 2.2f, 0}, {0, 2.26f, 0}, 0.13f, 0.13f, 10, true, 1.0f);
    for (float x : {-0.12f, 0.12f})
        for (float z : {-0.12f, 0.12f})
            b.box({x - 0.015f, 2.26f, z - 0.015f}, {x + 0.015f, 2.62f, z + 0.015f}, 1.0f);
    b.lathe({{0.2f, 2.62f}, {0.17f, 2.68f}, {0.05f, 2.8f}, {0.02f, 2.9f}}, 4, glm::vec2(1.0f), 1.0f);
    return b.data();
}

// Old flagstones laid round the fountain, a bed of gravel left about its basin.
engine::MeshData paving() {
    MeshBuilder b;
    b.push(glm::translate(glm::mat4(1.0f), {0.0f, 0.015f, 0.0f}));
    b.floorWithHole(10.8f, {3.8f, 3.8f}, 2.0f);
    b.pop();
    return b.data();
}

}  // namespace

void addMazeMeshes(std::vector<MeshRecipe>& out) {
    // Each hedge with its coarser forms for far away (<name>_lod1, _lod2), as the renderer finds them.
    for (int cells = 1; cells <= 4; ++cells)
        for (int level = 0; level <= 2; ++level)
            out.push_back(
                {"maze_hedge_" + std::to_string(cells) + (level ? "_lod" + std::to_string(level) : ""),
                 hedge(float(cells) * kCell + 2 * kHedgeHalf, 31u + std::uint32_t(cells), level)});
    out.push_back({"maze_wall_3", wall(3.0f)});
    out.push_back({"maze_wall_4", wall(4.0f)});
    out.push_back({"maze_ground", ground(20.0f)});
    out.push_back({"maze_gate_piers", gatePiers()});
    out.push_back({"maze_gate_iron", gateIron()});
    out.push_back({"maze_fountain", fountain()});
    out.push_back({"maze_bench", bench()});
    out.push_back({"maze_urn", urn()});
    out.push_back({"maze_lantern_post", lanternPost()});
    out.push_back({"maze_paving", paving()});
}

}  // namespace meshes
