/*
 * Turns one image element into a plain list of textured triangles in screen space. imageTriangles
 * settles the rectangle, picks a texture map and then emits a quad, up to nine slices or a radial
 * fan according to the image's type. Geometry is worked out in local units with y up, and Mesh
 * applies the screen transform to each vertex as it is added. Texture coordinates are computed
 * from the local points, before that transform.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

namespace {

// Collects vertices, three per triangle without indices. It holds the matrix by reference, so it
// must not outlive the caller's matrix.
struct Mesh {
    const glm::mat3& toScreen;
    std::vector<UiVertex> out;

    // The third component of 1 makes the matrix's translation count; the resulting third component
    // is dropped, so only affine transforms come out right.
    Vec2 screen(const Vec2& p) const { return Vec2(toScreen * glm::vec3(p, 1.f)); }
    void tri(const Vec2& a, const Vec2& ua, const Vec2& b, const Vec2& ub, const Vec2& c, const Vec2& uc) {
        out.push_back({screen(a), ua});
        out.push_back({screen(b), ub});
        out.push_back({screen(c), uc});
    }
    /// An axis-aligned quad, local min/max with the texture corners that belong to them.
    void quad(const Vec2& min, const Vec2& max, const Vec2& uvMin, const Vec2& uvMax) {
        Vec2 a = min, b{max.x, min.y}, c = max, d{min.x, max.y};
        Vec2 ua = uvMin, ub{uvMax.x, uvMin.y}, uc = uvMax, ud{uvMin.x, uvMax.y};
        tri(a, ua, b, ub, c, uc);
        tri(a, ua, c, uc, d, ud);
    }
};

/// Texture coordinate of a local point of the rectangle (local y grows up, v grows down).
struct UvMap {
    Vec2 min, max;
    Vec4 uv;
    // The bottom edge takes uv.w and the top uv.y. With uv (0.25, 0.5, 0.5, 0.75) on a 100 by 100
    // rectangle at the origin, point (50, 25) maps to (0.375, 0.6875). A span of zero gives
    // fraction 0 instead of a division by zero.
    Vec2 at(const Vec2& p) const {
        Vec2 span = max - min;
        Vec2 t((span.x != 0.f) ? (p.x - min.x) / span.x : 0.f,
               (span.y != 0.f) ? (p.y - min.y) / span.y : 0.f);
        return Vec2(uv.x + (uv.z - uv.x) * t.x, uv.w + (uv.y - uv.w) * t.y);
    }
};

void sliced(Mesh& m, const SpriteFrame& f, Vec2 min, Vec2 max) {
    // Borders in sprite pixels are canvas units; shrink them when the rectangle is too small.
    float l = f.border[0], b = f.border[1], r = f.border[2], t = f.border[3];
    Vec2 size = max - min;
    // Borders of 40 + 40 in a width of 60 give 0.75, so each shrinks to 30 and the centre column
    // vanishes. Each axis shrinks on its own.
    float sx = (l + r) > size.x && (l + r) > 0.f ? size.x / (l + r) : 1.f;
    float sy = (b + t) > size.y && (b + t) > 0.f ? size.y / (b + t) : 1.f;
    float xs[4] = {min.x, min.x + l * sx, max.x - r * sx, max.x};
    float ys[4] = {min.y, min.y + b * sy, max.y - t * sy, max.y};
    float w = f.rect.z, h = f.rect.w;
    // Texture cuts use the full borders, not the shrunken ones, so a tight rectangle squeezes the
    // corners instead of cropping them. A 16 pixel left border on a 64 pixel wide sprite with u
    // from 0 to 0.5 cuts at 0.125.
    float us[4] = {f.uv.x, f.uv.x + (f.uv.z - f.uv.x) * l / w, f.uv.z - (f.uv.z - f.uv.x) * r / w, f.uv.z};
    float vs[4] = {f.uv.w, f.uv.w - (f.uv.w - f.uv.y) * b / h, f.uv.y + (f.uv.w - f.uv.y) * t / h, f.uv.y};
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            // Skips cells without area, left by a border of zero or by a centre squeezed away.
            if (xs[ix + 1] <= xs[ix] || ys[iy + 1] <= ys[iy]) continue;
            m.quad({xs[ix], ys[iy]}, {xs[ix + 1], ys[iy + 1]}, {us[ix], vs[iy]}, {us[ix + 1], vs[iy + 1]});
        }
}

/// The point where a ray from the centre of [min, max] at angle `a` (0 = up, clockwise) leaves it.
Vec2 rimPoint(const Vec2& min, const Vec2& max, float a) {
    Vec2 c = (min + max) * 0.5f, half = (max - min) * 0.5f;
    // Sine goes to x and cosine to y, which puts angle 0 at the top and makes it grow clockwise.
    Vec2 d(std::sin(a), std::cos(a));
    // The nearer of the two edge distances wins. A nearly axis-parallel ray gets a huge distance
    // instead of a division by almost zero: in a 200 by 100 rectangle, a quarter turn gives tx 100
    // and leaves at the middle of the right edge.
    float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

void radial(Mesh& m, const UvMap& uv, Vec2 min, Vec2 max, float fill, bool counterClockwise) {
    const float tau = 2.f * std::numbers::pi_v<float>;
    Vec2 c = (min + max) * 0.5f;
    Vec2 half = (max - min) * 0.5f;
    float end = fill * tau;
    // Split the sweep at the rectangle's corners so that each triangle lies along one edge.
    std::vector<float> cuts{0.f};
    // The angle of the top-right corner, between 0 and a quarter turn, so the four corner angles
    // below come in ascending order and the cuts need no sorting. For 200 by 100 it is about
    // 1.107; a fill of 0.5 then cuts at 0, 1.107, 2.034 and pi, giving three triangles.
    float corner = std::atan2(half.x, half.y);
    for (float k :
         {corner, std::numbers::pi_v<float> - corner, std::numbers::pi_v<float> + corner, tau - corner})
        if (k > 0.f && k < end) cuts.push_back(k);
    cuts.push_back(end);
    auto point = [&](float a) {
        Vec2 p = rimPoint(min, max, a);
        // Mirrors the point about the vertical centre line. The texture coordinate is taken from
        // the mirrored point, so the sweep reverses but the picture does not.
        if (counterClockwise) p.x = 2.f * c.x - p.x;
        return p;
    };
    for (size_t i = 1; i < cuts.size(); ++i) {
        Vec2 p0 = point(cuts[i - 1]), p1 = point(cuts[i]);
        m.tri(c, uv.at(c), p0, uv.at(p0), p1, uv.at(p1));
    }
}

}  // namespace

std::vector<UiVertex> imageTriangles(const Image& image, const SpriteFrame* frame, const Vec2& rectMin,
                                     const Vec2& rectMax, const glm::mat3& toScreen) {
    Mesh m{toScreen, {}};
    Vec2 min = rectMin, max = rectMax;
    if (frame && image.preserveAspect && image.type != ImageType::Sliced && frame->rect.w > 0.f) {
        Vec2 size = max - min;
        float aspect = frame->rect.z / frame->rect.w;
        // Fits the largest rectangle of the sprite's proportions: a square sprite in 200 by 100
        // becomes 100 by 100, centred over x 50 to 150.
        Vec2 fit = size.x / size.y > aspect ? Vec2(size.y * aspect, size.y) : Vec2(size.x, size.x / aspect);
        Vec2 c = (min + max) * 0.5f;
        min = c - fit * 0.5f;
        max = c + fit * 0.5f;
    }
    // Everything below relies on a rectangle with positive width and height.
    if (max.x <= min.x || max.y <= min.y) return {};
    Vec4 uvRect = frame ? frame->uv : Vec4(0.f, 0.f, 1.f, 1.f);
    UvMap uv{min, max, uvRect};
    switch (image.type) {
        case ImageType::Sliced:
            if (frame && frame->sliced()) {
                sliced(m, *frame, min, max);
                break;
            }
            // A sliced image without a frame, or whose frame is not sliced, is stretched like a
            // simple one.
            [[fallthrough]];
        case ImageType::Simple:
            m.quad(min, max, uv.at(min), uv.at(max));
            break;
        case ImageType::Filled: {
            float fill = std::clamp(image.fillAmount, 0.f, 1.f);
            if (fill <= 0.f) break;
            // Only the quad is cut; `uv` still spans the full rectangle, so the sprite is cropped,
            // not squashed. A quarter fill of 200 units covers 50 and shows a quarter of the
            // texture.
            Vec2 a = min, b = max;
            if (image.fillMethod == FillMethod::Horizontal) {
                if (image.fillOrigin == 1)
                    a.x = max.x - (max.x - min.x) * fill;
                else
                    b.x = min.x + (max.x - min.x) * fill;
            } else if (image.fillMethod == FillMethod::Vertical) {
                if (image.fillOrigin == 1)
                    a.y = max.y - (max.y - min.y) * fill;
                else
                    b.y = min.y + (max.y - min.y) * fill;
            } else {
                radial(m, uv, min, max, fill, image.fillOrigin == 1);
                // Leaves the switch, since the fan is already complete and the quad below is for
                // straight fills only.
                break;
            }
            m.quad(a, b, uv.at(a), uv.at(b));
            break;
        }
    }
    // A member of a local is not moved implicitly on return; without std::move the vertices would
    // be copied.
    return std::move(m.out);
}

}  // namespace engine
