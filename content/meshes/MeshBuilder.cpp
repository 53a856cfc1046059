/*
 * Assembles triangle meshes from simple solids: quads, boxes, tubes, turned profiles, ellipsoids,
 * prisms and polygon fans. Each shape works out its corners in local coordinates and sends them
 * through vertex(), which applies the matrix on top of the stack, so a frame must be pushed before
 * the shapes it places and popped after them. Flat-sided shapes mostly go through quad(), while
 * the round ones write their own indices, counted from the mesh size noted before their first
 * vertex. Triangles run counter-clockwise seen from the side their normal faces, as long as no
 * pushed matrix mirrors.
 */
#include "content/meshes/MeshBuilder.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace meshes {

// The new matrix goes on the right, so it acts first and nests inside the frame already there:
// after a push that lifts by 1, a profile starting at y = 0 stands at y = 1 of the outer frame.
void MeshBuilder::push(const glm::mat4& m) {
    stack_.push_back(stack_.back() * m);
}

// Pushes a frame with its origin at `a` and its Z axis towards `c`, and returns the distance so
// the caller knows how far to build along Z. The points must differ, because the axis is divided
// by its length. The caller owes one pop().
float MeshBuilder::pushAlong(glm::vec3 a, glm::vec3 c) {
    const glm::vec3 axis = c - a;
    const float len = glm::length(axis);
    const glm::vec3 dir = axis / len;
    // World up crossed with a near-vertical direction would be almost zero, so X stands in there.
    // For a direction of +Z this gives side +X and up +Y, which leaves the axes unturned.
    const glm::vec3 side =
        std::abs(dir.y) > 0.9f ? glm::vec3(1, 0, 0) : glm::normalize(glm::cross(glm::vec3(0, 1, 0), dir));
    const glm::vec3 up = glm::cross(dir, side);
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(side, 0.0f);
    m[1] = glm::vec4(up, 0.0f);
    m[2] = glm::vec4(dir, 0.0f);
    m[3] = glm::vec4(a, 1.0f);
    push(m);
    return len;
}

void MeshBuilder::pop() {
    // The bottom matrix stays whatever happens, since point() and normal() read the top of the
    // stack without checking; one pop too many does nothing.
    if (stack_.size() > 1) stack_.pop_back();
}

glm::vec3 MeshBuilder::point(glm::vec3 p) const {
    return glm::vec3(stack_.back() * glm::vec4(p, 1.0f));
}

glm::vec3 MeshBuilder::normal(glm::vec3 n) const {
    // The inverse transpose keeps normals square to their surface under uneven scaling, where the
    // plain matrix would tilt them. It needs a matrix that can be inverted, so no axis may be
    // scaled to zero.
    return glm::normalize(glm::transpose(glm::inverse(glm::mat3(stack_.back()))) * n);
}

std::uint32_t MeshBuilder::vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    mesh_.positions.push_back(point(p));
    mesh_.normals.push_back(normal(n));
    mesh_.uvs.push_back(uv);
    // The index is absolute within the mesh, so it stays good while other shapes are added after
    // it.
    return static_cast<std::uint32_t>(mesh_.positions.size() - 1);
}

void MeshBuilder::quad(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 ta, glm::vec2 tb,
                       glm::vec2 tc, glm::vec2 td) {
    // The first edge crossed with the side edge points to the viewer who sees a, b, c, d
    // counter-clockwise. Its length is the area they span, so quads under about 1e-7 are dropped
    // before normalising could divide by zero. The test uses local sizes, before the matrix
    // applies.
    const glm::vec3 cr = glm::cross(b - a, d - a);
    if (glm::dot(cr, cr) < 1e-14f) return;  // nothing to see
    const glm::vec3 n = glm::normalize(cr);
    // Each quad gets four vertices of its own, so neighbouring faces share no normals and edges
    // stay hard.
    const std::uint32_t i0 = vertex(a, n, ta), i1 = vertex(b, n, tb), i2 = vertex(c, n, tc),
                        i3 = vertex(d, n, td);
    mesh_.indices.insert(mesh_.indices.end(), {i0, i1, i2, i0, i2, i3});
}

// `span` is the length one repeat of the texture covers: a quad 4 wide and 1 high with span 2 gets
// u from 0 to 2 and v from 0 to 0.5. The top edge is measured separately, so a tapering face keeps
// its texture scale there too.
void MeshBuilder::quadWorld(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, float span, glm::vec2 o) {
    const float w = glm::length(b - a), h = glm::length(d - a);
    const float w2 = glm::length(c - d);
    // v grows downwards in the picture: the top edge of the quad takes the smaller v.
    quad(a, b, c, d, o + glm::vec2(0.0f, h / span), o + glm::vec2(w / span, h / span),
         o + glm::vec2(w2 / span, 0.0f), o + glm::vec2(0.0f, 0.0f));
}

void MeshBuilder::quadRegion(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec2 uv0,
                             glm::vec2 uv1) {
    quad(a, b, c, d, {uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}, {uv0.x, uv0.y});
}

namespace {

// The four corners of each face of a box, counter-clockwise from outside, bottom-left first.
struct BoxFace {
    unsigned bit;
    glm::vec3 c[4];
};

// `l` must lie below `h` on each axis; swapping the two on one axis would turn the other faces
// inside out.
std::vector<BoxFace> boxFaces(glm::vec3 l, glm::vec3 h) {
    return {
        {MeshBuilder::ZPos, {{l.x, l.y, h.z}, {h.x, l.y, h.z}, {h.x, h.y, h.z}, {l.x, h.y, h.z}}},
        {MeshBuilder::ZNeg, {{h.x, l.y, l.z}, {l.x, l.y, l.z}, {l.x, h.y, l.z}, {h.x, h.y, l.z}}},
        {MeshBuilder::XPos, {{h.x, l.y, h.z}, {h.x, l.y, l.z}, {h.x, h.y, l.z}, {h.x, h.y, h.z}}},
        {MeshBuilder::XNeg, {{l.x, l.y, l.z}, {l.x, l.y, h.z}, {l.x, h.y, h.z}, {l.x, h.y, l.z}}},
        {MeshBuilder::YPos, {{l.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, l.z}, {l.x, h.y, l.z}}},
        {MeshBuilder::YNeg, {{l.x, l.y, l.z}, {h.x, l.y, l.z}, {h.x, l.y, h.z}, {l.x, l.y, h.z}}},
    };
}

}  // namespace

void MeshBuilder::box(glm::vec3 lo, glm::vec3 hi, float span, unsigned faces) {
    for (const BoxFace& f : boxFaces(lo, hi))
        if (faces & f.bit) quadWorld(f.c[0], f.c[1], f.c[2], f.c[3], span);
}

void MeshBuilder::boxRegion(glm::vec3 lo, glm::vec3 hi, glm::vec2 uv0, glm::vec2 uv1, unsigned faces) {
    for (const BoxFace& f : boxFaces(lo, hi))
        if (faces & f.bit) quadRegion(f.c[0], f.c[1], f.c[2], f.c[3], uv0, uv1);
}

// The ring turns counter-clockwise about the direction from `a` to `b`, and both the side and cap
// windings rest on that. A tube of almost no length adds nothing.
void MeshBuilder::tube(glm::vec3 a, glm::vec3 b, float ra, float rb, int segments, bool caps, float span) {
    const glm::vec3 axis = b - a;
    const float len = glm::length(axis);
    if (len < 1e-6f) return;
    const glm::vec3 dir = axis / len;
    const glm::vec3 helper = std::abs(dir.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    const glm::vec3 x = glm::normalize(glm::cross(helper, dir)), z = glm::cross(dir, x);
    // On a cone the normals lean towards the thinner end: radii 0.12 and 0.08 over a length of
    // 0.25 give a slope of 0.16 along the axis.
    const float slope = (ra - rb) / len;
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    // One column more than there are segments: the last repeats the first position with the full
    // u, otherwise the closing segment would run the texture backwards.
    for (int s = 0; s <= segments; ++s) {
        const float ang = glm::two_pi<float>() * float(s) / float(segments);
        const glm::vec3 radial = x * std::cos(ang) + z * std::sin(ang);
        const glm::vec3 n = glm::normalize(radial + dir * slope);
        const float u = ang * 0.5f * (ra + rb) / span;
        vertex(a + radial * ra, n, {u, len / span});
        vertex(b + radial * rb, n, {u, 0.0f});
    }
    for (int s = 0; s < segments; ++s) {
        // Vertices come in pairs, even at `a` and odd at `b`, so segment s starts at 2s and its
        // neighbour at 2s + 2.
        const std::uint32_t i = base + std::uint32_t(s) * 2;
        mesh_.indices.insert(mesh_.indices.end(), {i, i + 2, i + 3, i, i + 3, i + 1});
    }
    if (!caps) return;
    for (int end = 0; end < 2; ++end) {
        const glm::vec3 c = end ? b : a;
        const float r = end ? rb : ra;
        const glm::vec3 n = end ? dir : -dir;
        // Caps need vertices of their own because their normals run along the axis. They show a
        // disc cut from one whole texture tile, whatever the span.
        const std::uint32_t centre = vertex(c, n, {0.5f, 0.5f});
        const auto ring = static_cast<std::uint32_t>(mesh_.positions.size());
        for (int s = 0; s <= segments; ++s) {
            const float ang = glm::two_pi<float>() * float(s) / float(segments);
            const glm::vec3 radial = x * std::cos(ang) + z * std::sin(ang);
            vertex(c + radial * r, n, glm::vec2(0.5f) + 0.5f * glm::vec2(std::cos(ang), std::sin(ang)));
        }
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t p = ring + std::uint32_t(s), q = p + 1;
            // Seen from outside, the ring runs the other way round at `a`, so the winding swaps
            // there.
            if (end)
                mesh_.indices.insert(mesh_.indices.end(), {centre, p, q});
            else
                mesh_.indices.insert(mesh_.indices.end(), {centre, q, p});
        }
    }
}

// The profile holds (radius, height) points and must climb along its outer side. Where it turns
// back down, as inside a basin, the same rule makes the surface face the axis. `squash` scales X
// and Z for an oval section.
void MeshBuilder::lathe(const std::vector<glm::vec2>& profile, int segments, glm::vec2 squash, float span) {
    const int rows = static_cast<int>(profile.size());
    if (rows < 2) return;
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    std::vector<float> along(static_cast<size_t>(rows), 0.0f);
    for (int r = 1; r < rows; ++r)
        along[size_t(r)] = along[size_t(r - 1)] + glm::length(profile[size_t(r)] - profile[size_t(r - 1)]);
    for (int r = 0; r < rows; ++r) {
        // The profile's own normal from its neighbours, turned about the axis with each vertex.
        const glm::vec2 prev = profile[size_t(std::max(r - 1, 0))],
                        next = profile[size_t(std::min(r + 1, rows - 1))];
        // The tiny upward push keeps the tangent defined where the neighbouring points coincide;
        // the normal then points straight out.
        const glm::vec2 tangent = glm::normalize(next - prev + glm::vec2(0.0f, 1e-6f));
        const glm::vec2 pn(tangent.y, -tangent.x);
        for (int s = 0; s <= segments; ++s) {
            const float ang = glm::two_pi<float>() * float(s) / float(segments);
            const glm::vec3 dir(std::sin(ang), 0.0f, std::cos(ang));
            const glm::vec3 p(dir.x * profile[size_t(r)].x * squash.x, profile[size_t(r)].y,
                              dir.z * profile[size_t(r)].x * squash.y);
            // Normals divide by the squash where positions multiply by it: with a Z squash of 0.62
            // the Z part grows about 1.6 times, as the flattened side demands. The floor avoids
            // dividing by zero.
            const glm::vec3 n(dir.x * pn.x / std::max(squash.x, 1e-3f), pn.y,
                              dir.z * pn.x / std::max(squash.y, 1e-3f));
            // u makes two repeats round the axis whatever the radius; only v follows `span`.
            vertex(p, glm::normalize(n), {float(s) / float(segments) * 2.0f, along[size_t(r)] / span});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t i0 = base + std::uint32_t(r) * stride + std::uint32_t(s), i1 = i0 + 1,
                                i2 = i0 + stride, i3 = i2 + 1;
            mesh_.indices.insert(mesh_.indices.end(), {i0, i1, i3, i0, i3, i2});
        }
    }
}

// `shape`, when given, moves points of the unit sphere before the radii and centre apply, so it
// works in proportions rather than sizes. Rings run from the top pole down.
void MeshBuilder::blob(glm::vec3 centre, glm::vec3 radii, int segments, int rings,
                       const std::function<glm::vec3(glm::vec3)>& shape) {
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    auto place = [&](float theta, float phi) {
        const glm::vec3 unit(std::sin(theta) * std::sin(phi), std::cos(theta),
                             std::sin(theta) * std::cos(phi));
        const glm::vec3 moved = shape ? shape(unit) : unit;
        return centre + moved * radii;
    };
    for (int r = 0; r <= rings; ++r) {
        // Keep the poles a hair away from the axis so no triangle there collapses.
        const float theta = glm::mix(0.002f, glm::pi<float>() - 0.002f, float(r) / float(rings));
        for (int s = 0; s <= segments; ++s) {
            const float phi = glm::two_pi<float>() * float(s) / float(segments);
            const glm::vec3 p = place(theta, phi);
            // Normal from nearby points, so that a shaped blob shades by its shape.
            const float e = 0.01f;
            const glm::vec3 dt = place(theta + e, phi) - place(theta - e, phi);
            const glm::vec3 dp = place(theta, phi + e) - place(theta, phi - e);
            glm::vec3 n = glm::cross(dp, dt);
            // Tiny blobs (finger joints) make tiny differences: judge the length relative to size.
            const float scale = glm::dot(radii, radii) * 1e-8f;
            // Where the differences nearly vanish, the direction from the centre serves instead.
            // For radii of 0.01 the limit is 3e-12, while the cross product at the equator is
            // about 4e-8, so small blobs keep their computed normals.
            if (glm::dot(n, n) <= scale * scale) n = p - centre;
            // Outward is judged from the centre, so a shape should keep its whole surface visible
            // from there.
            if (glm::dot(n, p - centre) < 0.0f) n = -n;
            vertex(p, glm::normalize(n), {float(s) / float(segments) * 2.0f, float(r) / float(rings)});
        }
    }
    const auto stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r) {
        for (int s = 0; s < segments; ++s) {
            const std::uint32_t i0 = base + std::uint32_t(r) * stride + std::uint32_t(s), i1 = i0 + 1,
                                i2 = i0 + stride, i3 = i2 + 1;
            // The rows descend here, unlike a lathe's climbing profile, so the winding is the
            // reverse of the one there.
            mesh_.indices.insert(mesh_.indices.end(), {i0, i2, i3, i0, i3, i1});
        }
    }
}

// `z0` must be below `z1`, or the sides would face inwards while the ends keep their fixed
// normals.
void MeshBuilder::prism(const std::vector<glm::vec2>& outline, float z0, float z1, float span) {
    const size_t n = outline.size();
    if (n < 3) return;
    // The sides, one quad per edge (the outline runs counter-clockwise seen from +Z).
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % n];
        quadWorld({a.x, a.y, z0}, {b.x, b.y, z0}, {b.x, b.y, z1}, {a.x, a.y, z1}, span);
    }
    // The two ends as fans round the centre, which also covers outlines that are only
    // star-shaped (a kerb's waisted profile).
    glm::vec2 centre(0.0f);
    for (const glm::vec2& p : outline) centre += p;
    centre /= float(n);
    for (int end = 0; end < 2; ++end) {
        const float z = end ? z1 : z0;
        const glm::vec3 nrm(0.0f, 0.0f, end ? 1.0f : -1.0f);
        // Both ends take their texture from the outline's own x and y, with y negated because v
        // grows downwards.
        const std::uint32_t mid = vertex({centre.x, centre.y, z}, nrm, glm::vec2(centre.x, -centre.y) / span);
        const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
        for (const glm::vec2& p : outline) vertex({p.x, p.y, z}, nrm, {p.x / span, -p.y / span});
        for (size_t i = 0; i < n; ++i) {
            // The modulo closes the fan on its first corner; no repeated seam vertex is needed,
            // since flat coordinates don't wrap.
            const auto b = base + std::uint32_t(i), c = base + std::uint32_t((i + 1) % n);
            if (end)
                mesh_.indices.insert(mesh_.indices.end(), {mid, b, c});
            else
                mesh_.indices.insert(mesh_.indices.end(), {mid, c, b});
        }
    }
}

namespace {

// Planar coordinates of a polygon's corners along its first edge and across it.
std::vector<glm::vec2> planar(const std::vector<glm::vec3>& c, glm::vec3& n) {
    n = glm::vec3(0.0f);
    // Summing the cross products weighs each triangle by its signed area, so dents in the outline
    // cancel out and the normal follows the overall winding. Callers ensure three corners; the
    // first two must differ, as they set the x axis.
    for (size_t i = 1; i + 1 < c.size(); ++i) n += glm::cross(c[i] - c[0], c[i + 1] - c[0]);
    n = glm::normalize(n);
    const glm::vec3 x = glm::normalize(c[1] - c[0]), y = glm::cross(n, x);
    std::vector<glm::vec2> p;
    for (const glm::vec3& q : c) p.emplace_back(glm::dot(q - c[0], x), glm::dot(q - c[0], y));
    return p;
}

}  // namespace

void MeshBuilder::fan(const std::vector<glm::vec3>& corners, float span) {
    if (corners.size() < 3) return;
    glm::vec3 n;
    const std::vector<glm::vec2> p = planar(corners, n);
    std::vector<glm::vec2> uv;
    for (const glm::vec2& q : p) uv.emplace_back(q.x / span, -q.y / span);
    fanAround(corners, uv, n);
}

// Stretches the polygon's bounding rectangle, aligned to its first edge, over the region from
// `uv0` to `uv1`. The lowest corners take `uv1.y`, since v grows downwards.
void MeshBuilder::fanRegion(const std::vector<glm::vec3>& corners, glm::vec2 uv0, glm::vec2 uv1) {
    if (corners.size() < 3) return;
    glm::vec3 n;
    const std::vector<glm::vec2> p = planar(corners, n);
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec2& q : p) {
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    std::vector<glm::vec2> uv;
    for (const glm::vec2& q : p) {
        // The lower limit keeps a polygon with no extent along one axis from dividing by zero.
        const glm::vec2 t = (q - lo) / glm::max(hi - lo, glm::vec2(1e-6f));
        uv.emplace_back(glm::mix(uv0.x, uv1.x, t.x), glm::mix(uv1.y, uv0.y, t.y));
    }
    fanAround(corners, uv, n);
}

void MeshBuilder::fanAround(const std::vector<glm::vec3>& corners, const std::vector<glm::vec2>& uv,
                            glm::vec3 n) {
    // Triangles round the centre rather than from one corner: ragged, star-shaped outlines
    // (puddles, kerb profiles) then keep every triangle facing the same way.
    glm::vec3 centre(0.0f);
    glm::vec2 centreUv(0.0f);
    for (size_t i = 0; i < corners.size(); ++i) {
        centre += corners[i];
        centreUv += uv[i];
    }
    centre /= float(corners.size());
    centreUv /= float(corners.size());
    const std::uint32_t mid = vertex(centre, n, centreUv);
    const auto base = static_cast<std::uint32_t>(mesh_.positions.size());
    for (size_t i = 0; i < corners.size(); ++i) vertex(corners[i], n, uv[i]);
    const auto count = static_cast<std::uint32_t>(corners.size());
    for (std::uint32_t i = 0; i < count; ++i)
        mesh_.indices.insert(mesh_.indices.end(), {mid, base + i, base + (i + 1) % count});
}

// Two strips run the full width and two fill the sides of the hole between them. The hole must not
// exceed the floor; a strip left without width is dropped by quad().
void MeshBuilder::floorWithHole(float size, glm::vec2 hole, float span) {
    const float h = size / 2, x = hole.x / 2, z = hole.y / 2;
    // Each strip keeps the coordinates it would have on the whole floor, so the texture runs on.
    auto strip = [&](float x0, float x1, float z0, float z1) {
        // A floor of 10.8 with a 3.8 hole and span 2 has its first strip end at z = -1.9, so v =
        // (-1.9 + 5.4) / 2 = 1.75, just where the side strips begin.
        quadRegion({x0, 0, z1}, {x1, 0, z1}, {x1, 0, z0}, {x0, 0, z0}, glm::vec2(x0 + h, z0 + h) / span,
                   glm::vec2(x1 + h, z1 + h) / span);
    };
    strip(-h, h, -h, -z);
    strip(-h, h, z, h);
    strip(-h, -x, -z, z);
    strip(x, h, -z, z);
}

void MeshBuilder::append(const engine::MeshData& m) {
    mesh_.append(m, stack_.back());
}

float latticeHash(int x, int y, std::uint32_t salt) {
    // Unsigned arithmetic wraps by definition, so negative cells and large products hash the same
    // on each run.
    std::uint32_t h = std::uint32_t(x) * 374761393u + std::uint32_t(y) * 668265263u + salt * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Only 24 bits are kept because a float holds them exactly; the result covers 0 to 1 with both
    // ends included.
    return float((h ^ (h >> 16)) & 0xffffffu) / float(0xffffffu);
}

// `along` and `normal` should be level unit vectors at right angles, with `along` crossed with up
// giving `normal`; the opposite sign would mirror the frame and flip the triangles' facing.
glm::mat4 uprightFrame(glm::vec3 origin, glm::vec3 along, glm::vec3 normal) {
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(along, 0.0f);
    m[1] = glm::vec4(0.0f, 1.0f, 0.0f, 0.0f);
    m[2] = glm::vec4(normal, 0.0f);
    m[3] = glm::vec4(origin, 1.0f);
    return m;
}

}  // namespace meshes
