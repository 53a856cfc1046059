#pragma once

#include <functional>

#include <glm/glm.hpp>

#include "content/meshes/MeshBuilder.h"
#include "content/textures/HeldAtlas.h"

namespace meshes {

/// Builds a mesh of what the player holds: each part is painted with one surface of the "held"
/// picture, its coordinates projected from its own shape and folded into that surface's cell.
/// Coordinates are those of the held object: x to the right, y up, the barrel along -z, metres.
class HeldPiece {
public:
    /// Texture repeats per metre on every part.
    static constexpr float kDensity = 14.0f;

    /// Builds a part with `build` and paints all it added with `surface`.
    void part(held::Surface surface, const std::function<void(MeshBuilder&)>& build);

    /// The bones of one hand, wrist to fingertips.
    struct Hand {
        bool right = true;
        /// Where the middle of the palm lies, and the hand's frame there: `fingers` is the way
        /// straight fingers would point, `back` the way the back of the hand faces.
        glm::vec3 palm{0.0f};
        glm::vec3 fingers{0.0f, 0.0f, -1.0f};
        glm::vec3 back{0.0f, 1.0f, 0.0f};
        /// How far each finger joint bends towards the palm, degrees (90 makes a fist).
        float curl = 60.0f;
        /// The thumb's bend, and how far it folds across the palm (0 lies along the index).
        float thumbCurl = 20.0f;
        float thumbAcross = 30.0f;
        /// Where the forearm goes from the wrist (out of view), and its length.
        glm::vec3 forearm{0.0f, -0.3f, 1.0f};
        float forearmLength = 0.34f;
    };
    /// A hand with its forearm and a sleeve over it.
    void hand(const Hand& h);

    MeshBuilder& builder() { return b_; }
    const engine::MeshData& data() const { return b_.data(); }

private:
    MeshBuilder b_;
};

}  // namespace meshes
