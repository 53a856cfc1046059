#pragma once

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine {

class Texture;

/// A region of a texture: what an image draws. Cheap to copy; keeps its texture alive.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;  ///< null draws a plain colour
    glm::vec2 uvMin{0.0f};             ///< top-left in texture UV (v grows downwards)
    glm::vec2 uvMax{1.0f};
    glm::vec2 size{0.0f};    ///< pixels in the source image
    glm::vec4 border{0.0f};  ///< nine-slice borders in source pixels: left, top, right, bottom
};

}  // namespace engine
