/*
 * Builds shapes as closures that take a point and return its signed distance. The factories
 * capture their parameters by value, and the operators capture copies of their operands, so a
 * combined shape outlives the shapes it was made from. Nothing is measured until the result is
 * called; a call then runs down through the captured shapes, so its cost grows with every shape
 * combined. Moves, turns and scalings change the query point by the inverse transform and leave
 * the captured shape as it is.
 */
#include "content/sprites/Shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace sprites {

namespace {

// Projects p onto the line and clamps the position h to the segment, so points past an end measure
// to that end. From (0,0) to (10,0), the point (13,4) gives h = 1.3, clamped to 1, and a distance
// of 5. A zero-length segment keeps h = 0 and acts as the point a.
float segmentDistance(P p, P a, P b) {
    P pa = p - a, ba = b - a;
    float len2 = glm::dot(ba, ba);
    float h = len2 > 0.f ? std::clamp(glm::dot(pa, ba) / len2, 0.f, 1.f) : 0.f;
    return glm::length(pa - ba * h);
}

}  // namespace

Shape Shape::circle(P centre, float radius) {
    return Shape([=](P p) { return glm::length(p - centre) - radius; });
}

Shape Shape::ellipse(P centre, P radii) {
    // Distance estimate: the implicit value divided by its gradient length.
    return Shape([=](P p) {
        P q = (p - centre) / radii;
        float k0 = glm::length(q);
        float k1 = glm::length(q / radii);
        // At the centre both lengths reach zero and the quotient below would be 0/0; the nearest
        // edge there is the smaller radius away.
        if (k1 < 1e-6f) return -std::min(radii.x, radii.y);
        return k0 * (k0 - 1.f) / k1;
    });
}

Shape Shape::box(P centre, P half, float cornerRadius) {
    return Shape([=](P p) {
        // Adding the corner radius here and subtracting it below rounds the corners inwards, so
        // the outer size stays at half.
        P q = glm::abs(p - centre) - half + P(cornerRadius);
        return glm::length(glm::max(q, P(0.f))) + std::min(std::max(q.x, q.y), 0.f) - cornerRadius;
    });
}

Shape Shape::capsule(P a, P b, float radius) {
    return Shape([=](P p) { return segmentDistance(p, a, b) - radius; });
}

Shape Shape::taperedCapsule(P a, P b, float ra, float rb) {
    return Shape([=](P p) {
        P ba = b - a;
        float len2 = glm::dot(ba, ba);
        float h = len2 > 0.f ? std::clamp(glm::dot(p - a, ba) / len2, 0.f, 1.f) : 0.f;
        return glm::length(p - a - ba * h) - (ra + (rb - ra) * h);
    });
}

Shape Shape::polygon(std::vector<P> v) {
    return Shape([v = std::move(v)](P p) {
        float d = 1e9f;
        bool inside = false;
        // j trails i and starts at the last vertex, which brings in the closing edge. With no
        // vertices the loop is skipped and every point counts as far outside.
        for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
            d = std::min(d, segmentDistance(p, v[j], v[i]));
            // The strict comparison on both ends counts a shared vertex once and skips level
            // edges, so the division below never meets a zero height.
            if ((v[i].y > p.y) != (v[j].y > p.y) &&
                p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                inside = !inside;
        }
        return inside ? -d : d;
    });
}

Shape Shape::polyline(const std::vector<P>& points, float radius) {
    return Shape([=](P p) {
        float d = 1e9f;
        for (size_t i = 1; i < points.size(); ++i)
            d = std::min(d, segmentDistance(p, points[i - 1], points[i]));
        return d - radius;
    });
}

Shape Shape::arc(P centre, float radius, float a0, float a1, float strokeRadius) {
    return Shape([=](P p) {
        P q = p - centre;
        float a = std::atan2(q.y, q.x);
        // Bring the angle into [a0, a0 + 2pi) and test whether it lies on the arc.
        const float tau = 2.f * std::numbers::pi_v<float>;
        // fmod keeps the sign of its first argument, hence the correction: a quarter turn before
        // a0 becomes three quarters after it.
        float rel = std::fmod(a - a0, tau);
        if (rel < 0.f) rel += tau;
        if (rel <= a1 - a0) return std::abs(glm::length(q) - radius) - strokeRadius;
        P e0 = centre + radius * P(std::cos(a0), std::sin(a0));
        P e1 = centre + radius * P(std::cos(a1), std::sin(a1));
        return std::min(glm::length(p - e0), glm::length(p - e1)) - strokeRadius;
    });
}

Shape Shape::star(P centre, int points, float outer, float inner, float rotation) {
    std::vector<P> v;
    for (int i = 0; i < points * 2; ++i) {
        // Starts straight up, as y points down. Five points give ten vertices 36 degrees apart,
        // the even ones on the outer radius.
        float a = rotation - std::numbers::pi_v<float> / 2.f + i * std::numbers::pi_v<float> / points;
        float r = (i % 2 == 0) ? outer : inner;
        v.push_back(centre + r * P(std::cos(a), std::sin(a)));
    }
    return polygon(std::move(v));
}

Shape Shape::regular(P centre, int sides, float radius, float rotation) {
    std::vector<P> v;
    for (int i = 0; i < sides; ++i) {
        float a = rotation - std::numbers::pi_v<float> / 2.f + i * 2.f * std::numbers::pi_v<float> / sides;
        v.push_back(centre + radius * P(std::cos(a), std::sin(a)));
    }
    return polygon(std::move(v));
}

Shape Shape::operator|(const Shape& o) const {
    return Shape([a = *this, b = o](P p) { return std::min(a(p), b(p)); });
}

Shape Shape::operator&(const Shape& o) const {
    return Shape([a = *this, b = o](P p) { return std::max(a(p), b(p)); });
}

Shape Shape::operator-(const Shape& o) const {
    return Shape([a = *this, b = o](P p) { return std::max(a(p), -b(p)); });
}

Shape Shape::smoothUnion(const Shape& o, float k) const {
    return Shape([a = *this, b = o, k](P p) {
        float da = a(p), db = b(p);
        // Where both distances are equal h is 0.5 and the result drops by k/4; once they differ by
        // k or more, h clamps and the plain minimum remains. k divides here, so it must be above
        // zero.
        float h = std::clamp(0.5f + 0.5f * (db - da) / k, 0.f, 1.f);
        return db + (da - db) * h - k * h * (1.f - h);
    });
}

Shape Shape::grow(float amount) const {
    return Shape([a = *this, amount](P p) { return a(p) - amount; });
}

Shape Shape::outline(float halfWidth) const {
    return Shape([a = *this, halfWidth](P p) { return std::abs(a(p)) - halfWidth; });
}

Shape Shape::translated(P offset) const {
    return Shape([a = *this, offset](P p) { return a(p - offset); });
}

Shape Shape::rotated(P pivot, float radians) const {
    // The query point is turned back by the angle, which turns the shape forwards; the sine and
    // cosine are taken once, not per point.
    float c = std::cos(-radians), s = std::sin(-radians);
    return Shape([a = *this, pivot, c, s](P p) {
        P q = p - pivot;
        return a(pivot + P(c * q.x - s * q.y, s * q.x + c * q.y));
    });
}

Shape Shape::scaled(P pivot, P factor) const {
    // The smaller factor keeps an uneven stretch from overstating the distance, and the absolute
    // value lets a negative factor mirror without swapping inside and outside.
    float k = std::min(std::abs(factor.x), std::abs(factor.y));
    return Shape([a = *this, pivot, factor, k](P p) { return a(pivot + (p - pivot) / factor) * k; });
}

Shape Shape::mirroredX(float axisX) const {
    return Shape([a = *this, axisX](P p) { return a(P(2.f * axisX - p.x, p.y)); });
}

Shape Shape::symmetricX(float axisX) const {
    return *this | mirroredX(axisX);
}

}  // namespace sprites
