#pragma once

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Result.h"

namespace engine {

class Texture;

enum class BlendMode { Opaque, Alpha, Additive };

/// How a surface looks: base colour or texture, emissive glow, transparency. Colours are linear.
struct Material {
    std::string name;
    glm::vec4 color{0.8f, 0.8f, 0.8f, 1.0f};
    std::shared_ptr<Texture> texture;  ///< multiplied with the colour when set
    std::string textureName;
    glm::vec3 emissive{0.0f};  ///< added light, unaffected by lighting; may exceed 1
    float specular = 0.15f;
    float shininess = 24.0f;
    BlendMode blend = BlendMode::Opaque;
    bool unlit = false;
    bool doubleSided = false;
    glm::vec2 uvScale{1.0f};

    /// Resolves a texture name to a texture, or says why it cannot.
    using TextureLoader = std::function<Result<std::shared_ptr<Texture>>(const std::string& name)>;

    /// {"color": [r,g,b(,a)], "texture": "name", "emissive": [r,g,b], "emissiveStrength": 1,
    ///  "specular": 0.15, "shininess": 24, "blend": "opaque"|"alpha"|"additive", "unlit": false,
    ///  "doubleSided": false, "uvScale": [u,v]}; errors name the field.
    static Result<Material> fromJson(const std::string& name, const nlohmann::json& j,
                                     const TextureLoader& textures);
};

}  // namespace engine
