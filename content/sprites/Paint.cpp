/*
 * Turns a point in design units into a colour by blending two end colours along a line or outwards
 * from a centre.
 */
#include "content/sprites/Paint.h"

#include <algorithm>

#include <glm/geometric.hpp>

namespace sprites {

Paint Paint::linear(glm::vec2 from, glm::vec2 to, Colour a, Colour b) {
    Paint p(Kind::Linear, a, b);
    p.p0_ = from;
    p.p1_ = to;
    return p;
}

Paint Paint::radial(glm::vec2 centre, float radius, Colour inner, Colour outer) {
    Paint p(Kind::Radial, inner, outer);
    p.p0_ = centre;
    p.radius_ = radius;
    return p;
}

Colour Paint::at(glm::vec2 p) const {
    float t = 0.f;
    switch (kind_) {
        case Kind::Solid:
            return a_;
        case Kind::Linear: {
            glm::vec2 d = p1_ - p0_;
            float len2 = glm::dot(d, d);
            // Projects p onto the line; when both ends coincide t stays 0, giving a_ instead of a
            // division by zero.
            t = len2 > 0.f ? glm::dot(p - p0_, d) / len2 : 0.f;
            break;
        }
        case Kind::Radial:
            t = glm::length(p - p0_) / radius_;
            break;
    }
    // Points beyond either end keep that end's colour.
    t = std::clamp(t, 0.f, 1.f);
    return a_ + (b_ - a_) * t;
}

}  // namespace sprites
