/*
 * Builds, joins, measures and checks triangle meshes in memory. Box, plane and ramp are put
 * together from flat quads and triangles, while sphere, cylinder and capsule turn a profile about
 * Y, the cylinder adding a disc at each end. The helpers that add to a mesh offset their indices
 * by the vertices already there, so parts can be added in turn without disturbing earlier ones.
 */
#include "engine/render/MeshData.h"

#include <glm/gtc/constants.hpp>

#include <cmath>
#include <limits>

namespace engine {

// `other` must be a different mesh, since the loops run to its size while this one grows. The base
// is taken before the first vertex is added: joining to a mesh of 4 vertices turns index 0 into 4.
void MeshData::append(const MeshData& other, const glm::mat4& m) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    // The inverse transpose keeps normals perpendicular under uneven scaling: stretching x by 2
    // turns the direction (1, 1, 0) into (0.5, 1, 0) before normalising. The 3x3 part of `m` must
    // be invertible.
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    for (std::size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(glm::vec3(m * glm::vec4(other.positions[i], 1.0f)));
        normals.push_back(i < other.normals.size() ? glm::normalize(nm * other.normals[i])
                                                   : glm::vec3(0, 1, 0));
        uvs.push_back(i < other.uvs.size() ? other.uvs[i] : glm::vec2(0.0f));
    }
    for (std::uint32_t idx : other.indices) indices.push_back(base + idx);
}

// Sums the normals of the triangles around each vertex, so shared vertices come out smooth and
// only unshared ones flat. Indices must be in range, as they are used unchecked.
void MeshData::computeNormals() {
    normals.assign(positions.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const glm::vec3& a = positions[indices[i]];
        const glm::vec3& b = positions[indices[i + 1]];
        const glm::vec3& c = positions[indices[i + 2]];
        // The cross product is as long as twice the triangle's area, so left unnormalised it lets
        // larger triangles weigh more.
        glm::vec3 n = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) normals[indices[i + k]] += n;
    }
    for (glm::vec3& n : normals) {
        float len = glm::length(n);
        // A vertex in no triangle, or one whose sum cancels out, gets an upward normal instead of
        // a division by zero.
        n = len > 0.0f ? n / len : glm::vec3(0, 1, 0);
    }
}

// Measured from the origin, not the mesh's middle: vertices from x = 9 to 11 on the axis give 11,
// where boundingSphere gives 1.
float MeshData::boundingRadius() const {
    float r = 0.0f;
    for (const glm::vec3& p : positions) r = std::max(r, glm::length(p));
    return r;
}

MeshData::Sphere MeshData::boundingSphere() const {
    if (positions.empty()) return {};
    glm::vec3 lo(positions[0]), hi(positions[0]);
    for (const glm::vec3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Sphere s{(lo + hi) * 0.5f, 0.0f};
    // The radius reaches to the farthest vertex, not the box corner: for points at 1 and -1 on
    // each axis it is 1, not 1.73.
    for (const glm::vec3& p : positions) s.radius = std::max(s.radius, glm::distance(p, s.centre));
    return s;
}

// Returns the first problem found. Normals and uvs may be missing altogether, but when present
// must match the positions in count.
std::string MeshData::validate() const {
    if (positions.empty()) return "no positions";
    if (indices.size() % 3 != 0) return "indices are not a whole number of triangles";
    if (!normals.empty() && normals.size() != positions.size())
        return "normals and positions differ in count";
    if (!uvs.empty() && uvs.size() != positions.size()) return "uvs and positions differ in count";
    for (std::uint32_t i : indices) {
        if (i >= positions.size()) return "index " + std::to_string(i) + " is past the last vertex";
    }
    for (const glm::vec3& p : positions) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return "a position is not finite";
    }
    return {};
}

namespace primitives {
namespace {

// One flat quad: corners counter-clockwise as seen from the side the normal points to.
void quad(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
          glm::vec2 uvScale = glm::vec2(1.0f)) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    // Three corners set the normal for all four, so they must not lie on one line and d should lie
    // in their plane. Vertices are not shared between quads, which keeps edges hard.
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    m.positions.insert(m.positions.end(), {a, b, c, d});
    m.normals.insert(m.normals.end(), {n, n, n, n});
    m.uvs.insert(m.uvs.end(), {glm::vec2(0, uvScale.y), glm::vec2(uvScale.x, uvScale.y),
                               glm::vec2(uvScale.x, 0), glm::vec2(0, 0)});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void triangle(MeshData& m, glm::vec3 a, glm::vec3 b, glm::vec3 c) {
    const auto base = static_cast<std::uint32_t>(m.positions.size());
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    m.positions.insert(m.positions.end(), {a, b, c});
    m.normals.insert(m.normals.end(), {n, n, n});
    m.uvs.insert(m.uvs.end(), {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(0.5f, 0)});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// A surface of revolution about Y from a profile of (radius, y) points, bottom to top.
MeshData lathe(const std::vector<glm::vec2>& profile, const std::vector<glm::vec2>& profileNormals,
               int segments) {
    // Needs at least two profile points and one segment, as both counts are divided by below. The
    // normals run parallel to the profile.
    MeshData m;
    const int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r) {
        // The first column is repeated at the full turn, so u can run up to 1 at the seam instead
        // of jumping back to 0 within the last segment.
        for (int s = 0; s <= segments; ++s) {
            float a = glm::two_pi<float>() * float(s) / float(segments);
            glm::vec3 dir(std::sin(a), 0.0f, std::cos(a));
            m.positions.push_back(dir * profile[r].x + glm::vec3(0, profile[r].y, 0));
            glm::vec2 pn = profileNormals[r];
            m.normals.push_back(glm::normalize(dir * pn.x + glm::vec3(0, pn.y, 0)));
            m.uvs.emplace_back(float(s) / float(segments), 1.0f - float(r) / float(rows - 1));
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            // i0 and i1 lie on the lower row, i2 and i3 above them. With 24 segments the stride is
            // 25, so r = 1, s = 0 gives 25, 26, 50, 51.
            std::uint32_t i0 = r * stride + s, i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            // At a pole one row is a single point: only one of the two triangles has area.
            if (std::abs(profile[r].x) > 1e-5f) m.indices.insert(m.indices.end(), {i0, i1, i3});
            // The tolerance is needed because the cosine of a float half pi comes out near 4e-8,
            // not 0.
            if (std::abs(profile[r + 1].x) > 1e-5f) m.indices.insert(m.indices.end(), {i0, i3, i2});
        }
    }
    return m;
}

// Uses the same angles as lathe, so the rim meets a cylinder's side, but has vertices of its own
// to carry the flat normal.
void disc(MeshData& m, float radius, float y, bool up, int segments) {
    const auto centre = static_cast<std::uint32_t>(m.positions.size());
    const glm::vec3 n(0, up ? 1.0f : -1.0f, 0);
    m.positions.emplace_back(0, y, 0);
    m.normals.push_back(n);
    m.uvs.emplace_back(0.5f, 0.5f);
    for (int s = 0; s <= segments; ++s) {
        float a = glm::two_pi<float>() * float(s) / float(segments);
        m.positions.emplace_back(std::sin(a) * radius, y, std::cos(a) * radius);
        m.normals.push_back(n);
        m.uvs.emplace_back(0.5f + 0.5f * std::sin(a), 0.5f - 0.5f * std::cos(a));
    }
    for (int s = 0; s < segments; ++s) {
        std::uint32_t a = centre + 1 + s, b = a + 1;
        // Angles run from +Z towards +X, counter-clockwise seen from above; the downward disc
        // swaps two corners to face the other way.
        if (up) {
            m.indices.insert(m.indices.end(), {centre, a, b});
        } else {
            m.indices.insert(m.indices.end(), {centre, b, a});
        }
    }
}

}  // namespace

MeshData box(glm::vec3 size) {
    MeshData m;
    const glm::vec3 h = size * 0.5f;
    // +X, -X, +Y, -Y, +Z, -Z; texture coordinates tile once per metre.
    quad(m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {size.z, size.y});
    quad(m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, {size.z, size.y});
    quad(m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {size.x, size.z});
    quad(m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {size.x, size.z});
    quad(m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, {size.x, size.y});
    quad(m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {size.x, size.y});
    return m;
}

MeshData plane(float width, float depth, int tiles) {
    MeshData m;
    const float w = width * 0.5f, d = depth * 0.5f;
    // Tile counts below 1 become 1. The texture repeats equally often along both sides, whatever
    // their lengths.
    const float t = float(std::max(1, tiles));
    quad(m, {-w, 0, d}, {w, 0, d}, {w, 0, -d}, {-w, 0, -d}, {t, t});
    return m;
}

MeshData sphere(float radius, int segments, int rings) {
    std::vector<glm::vec2> profile, normals;
    for (int r = 0; r <= rings; ++r) {
        // Runs from pole to pole: with 16 rings, r = 0 is -90 degrees, r = 8 the equator and r =
        // 16 is 90 degrees. The unit circle point serves as normal and, scaled, as position.
        float a = -glm::half_pi<float>() + glm::pi<float>() * float(r) / float(rings);
        normals.emplace_back(std::cos(a), std::sin(a));
        profile.push_back(normals.back() * radius);
    }
    return lathe(profile, normals, segments);
}

MeshData cylinder(float radius, float height, int segments) {
    const float h = height * 0.5f;
    // Both rows have purely horizontal normals, so the side shades round up to the edge of the
    // caps.
    MeshData m = lathe({{radius, -h}, {radius, h}}, {{1, 0}, {1, 0}}, segments);
    disc(m, radius, h, true, segments);
    disc(m, radius, -h, false, segments);
    return m;
}

MeshData capsule(float radius, float height, int segments, int rings) {
    // Half the straight part: height 2 and radius 0.5 leave 0.5. A height under two radii gives 0,
    // so the result is a plain sphere, taller than asked.
    const float half = std::max(0.0f, height * 0.5f - radius);
    std::vector<glm::vec2> profile, normals;
    for (int r = 0; r <= rings; ++r) {  // bottom cap
        float a = -glm::half_pi<float>() + glm::half_pi<float>() * float(r) / float(rings);
        normals.emplace_back(std::cos(a), std::sin(a));
        profile.push_back(normals.back() * radius - glm::vec2(0, half));
    }
    // The equator row is written again, higher up; lathe joins it to the bottom cap's last row,
    // and that band is the straight side.
    for (int r = 0; r <= rings; ++r) {  // top cap
        float a = glm::half_pi<float>() * float(r) / float(rings);
        normals.emplace_back(std::cos(a), std::sin(a));
        profile.push_back(normals.back() * radius + glm::vec2(0, half));
    }
    return lathe(profile, normals, segments);
}

MeshData ramp(glm::vec3 size) {
    MeshData m;
    const glm::vec3 h = size * 0.5f;
    const glm::vec3 fl{-h.x, -h.y, h.z}, fr{h.x, -h.y, h.z};    // front bottom edge
    const glm::vec3 bl{-h.x, -h.y, -h.z}, br{h.x, -h.y, -h.z};  // back bottom edge
    const glm::vec3 tl{-h.x, h.y, -h.z}, tr{h.x, h.y, -h.z};    // back top edge
    // The slope's true length keeps its texture at one tile per metre: height 3 and depth 4 give
    // 5.
    const float slope = std::sqrt(size.y * size.y + size.z * size.z);
    quad(m, fl, fr, tr, tl, {size.x, slope});   // slope
    quad(m, bl, br, fr, fl, {size.x, size.z});  // bottom, facing down
    quad(m, br, bl, tl, tr, {size.x, size.y});  // back, facing -Z
    triangle(m, bl, fl, tl);                    // left side
    triangle(m, fr, br, tr);                    // right side
    return m;
}

// Names must match exactly, case included; others give nullopt.
std::optional<MeshData> byName(const std::string& name) {
    if (name == "box") return box();
    if (name == "plane") return plane();
    if (name == "sphere") return sphere();
    if (name == "cylinder") return cylinder();
    if (name == "capsule") return capsule();
    if (name == "ramp") return ramp();
    return std::nullopt;
}

}  // namespace primitives
}  // namespace engine
