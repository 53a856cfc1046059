#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>

namespace sprites {

using P = glm::vec2;

/// A 2D shape as a signed distance: negative inside, positive outside, in design units.
/// Distances stay exact for the primitives and their unions; blends and stretches are close
/// enough for anti-aliased edges.
class Shape {
public:
    using Fn = std::function<float(P)>;

    Shape() = default;
    explicit Shape(Fn fn) : fn_(std::make_shared<Fn>(std::move(fn))) {}

    float operator()(P p) const { return fn_ ? (*fn_)(p) : 1e9f; }
    explicit operator bool() const { return fn_ != nullptr; }

    static Shape circle(P centre, float radius);
    static Shape ellipse(P centre, P radii);
    /// Axis-aligned box with rounded corners; `half` is half the size.
    static Shape box(P centre, P half, float cornerRadius = 0.f);
    /// A stroke of width 2*radius from a to b with round caps.
    static Shape capsule(P a, P b, float radius);
    /// A capsule whose radius goes from ra at a to rb at b.
    static Shape taperedCapsule(P a, P b, float ra, float rb);
    /// A closed polygon, any winding, self-intersections resolved even-odd.
    static Shape polygon(std::vector<P> points);
    /// A polyline stroked with round joins.
    static Shape polyline(const std::vector<P>& points, float radius);
    /// A circular arc of the given radius around centre from angle a0 to a1 (radians, y down,
    /// 0 = +x, growing clockwise on screen), stroked with round caps.
    static Shape arc(P centre, float radius, float a0, float a1, float strokeRadius);
    static Shape star(P centre, int points, float outer, float inner, float rotation = 0.f);
    static Shape regular(P centre, int sides, float radius, float rotation = 0.f);

    Shape operator|(const Shape& o) const;  ///< union
    Shape operator&(const Shape& o) const;  ///< intersection
    Shape operator-(const Shape& o) const;  ///< this minus o
    /// Union with a rounded blend of width k.
    Shape smoothUnion(const Shape& o, float k) const;
    Shape grow(float amount) const;
    /// The band of the given half width around the outline.
    Shape outline(float halfWidth) const;
    Shape translated(P offset) const;
    Shape rotated(P pivot, float radians) const;
    Shape scaled(P pivot, P factor) const;
    Shape mirroredX(float axisX) const;
    /// This shape and its mirror image about the vertical line x = axisX.
    Shape symmetricX(float axisX) const;

private:
    std::shared_ptr<const Fn> fn_;
};

}  // namespace sprites
