#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace sprites {

using Colour = glm::vec4;  ///< straight (not premultiplied) linear RGBA, 0-1

/// What fills a shape: one colour, or a two-colour linear or radial gradient in design units.
class Paint {
public:
    Paint(Colour c) : kind_(Kind::Solid), a_(c), b_(c) {}  // NOLINT: a colour is a paint
    static Paint linear(glm::vec2 from, glm::vec2 to, Colour a, Colour b);
    static Paint radial(glm::vec2 centre, float radius, Colour inner, Colour outer);

    Colour at(glm::vec2 p) const;

private:
    enum class Kind { Solid, Linear, Radial };
    Paint(Kind k, Colour a, Colour b) : kind_(k), a_(a), b_(b) {}
    Kind kind_;
    Colour a_, b_;
    glm::vec2 p0_{0.f}, p1_{0.f};
    float radius_ = 1.f;
};

/// Colour from 0-255 components, alpha 0-1.
constexpr Colour rgb(int r, int g, int b, float a = 1.f) {
    return Colour(r / 255.f, g / 255.f, b / 255.f, a);
}

}  // namespace sprites
