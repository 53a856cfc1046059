#pragma once

#include <glm/glm.hpp>

namespace held {

/// The surfaces of what the player holds (hands, guns, the grenade), painted side by side into
/// one picture, "held", of four cells by two, so that a gun or a pair of hands is one mesh drawn
/// with one material.
enum class Surface { Steel, Parkerized, Polymer, Wood, Skin, Sleeve, Olive, Brass };

inline constexpr int kColumns = 4;
inline constexpr int kRows = 2;

/// The cell's corner nearest the picture's origin, in texture coordinates.
inline glm::vec2 cellOrigin(Surface s) {
    const int i = static_cast<int>(s);
    return {float(i % kColumns) / float(kColumns), float(i / kColumns) / float(kRows)};
}

inline constexpr glm::vec2 kCellSize{1.0f / float(kColumns), 1.0f / float(kRows)};

}  // namespace held
