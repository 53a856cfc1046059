/*
 * Builds a material from a JSON object, starting from a default one and replacing the fields that
 * are present. One loop checks each key and stops at the first bad value or unknown name, with an
 * error naming the field. What depends on several fields is settled after the loop, so the order
 * of the keys has no effect.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"

namespace engine {
namespace {

// Elements missing from a shorter array keep what the caller put in `out`, which must have room
// for maxSize floats. On failure, the elements before the bad one have already been written.
bool readVec(const nlohmann::json& j, std::size_t minSize, std::size_t maxSize, float* out) {
    if (!j.is_array() || j.size() < minSize || j.size() > maxSize) return false;
    for (std::size_t i = 0; i < j.size(); ++i) {
        const std::optional<float> f = jsonToFloat(j[i]);
        if (!f) return false;
        out[i] = *f;
    }
    return true;
}

}  // namespace

Result<Material> Material::fromJson(const std::string& name, const nlohmann::json& j,
                                    const TextureLoader& textures) {
    auto fail = [](const std::string& field, const std::string& why) {
        return Result<Material>::failure("field '" + field + "': " + why);
    };
    if (!j.is_object()) return fail("", "a material is an object");
    Material m;
    m.name = name;
    for (const auto& [key, value] : j.items()) {
        if (key == "color") {
            // The preset alpha of 1 makes [r, g, b] an opaque colour.
            float c[4] = {0, 0, 0, 1};
            if (!readVec(value, 3, 4, c)) return fail(key, "expected [r, g, b] or [r, g, b, a]");
            m.color = {c[0], c[1], c[2], c[3]};
        } else if (key == "emissive") {
            float c[3] = {0, 0, 0};
            if (!readVec(value, 3, 3, c)) return fail(key, "expected [r, g, b]");
            m.emissive = glm::vec3(c[0], c[1], c[2]);
        } else if (key == "uvScale") {
            float c[2] = {1, 1};
            if (!readVec(value, 2, 2, c)) return fail(key, "expected [u, v]");
            m.uvScale = {c[0], c[1]};
        } else if (key == "emissiveStrength" || key == "specular" || key == "shininess") {
            // Only checked here; the values are read after the loop, when the emissive colour that
            // the strength multiplies is final.
            if (!jsonToFloat(value)) return fail(key, "expected a finite number");
        } else if (key == "unlit" || key == "doubleSided") {
            if (!value.is_boolean()) return fail(key, "expected true or false");
            (key == "unlit" ? m.unlit : m.doubleSided) = value.get<bool>();
        } else if (key == "blend") {
            // A value that is not a string becomes "" and gets the same error as an unknown mode.
            const std::string b = value.is_string() ? value.get<std::string>() : "";
            if (b == "opaque") {
                m.blend = BlendMode::Opaque;
            } else if (b == "alpha") {
                m.blend = BlendMode::Alpha;
            } else if (b == "additive") {
                m.blend = BlendMode::Additive;
            } else {
                return fail(key, "expected \"opaque\", \"alpha\" or \"additive\"");
            }
        } else if (key == "texture") {
            if (!value.is_string()) return fail(key, "expected a texture name");
            m.textureName = value.get<std::string>();
            std::string why;
            if (textures) {
                Result<std::shared_ptr<Texture>> loaded = textures(m.textureName);
                if (loaded)
                    m.texture = std::move(loaded.value());
                else
                    why = loaded.error();
            }
            // A load that succeeds with a null texture is refused too, just without a reason in
            // brackets.
            if (!m.texture)
                return fail(
                    key, "unknown texture '" + m.textureName + "'" + (why.empty() ? "" : " (" + why + ")"));
        } else {
            return fail(key, "unknown field");
        }
    }
    // An emissive of [0.5, 0, 0] with strength 2 ends as [1, 0, 0]. Given without an emissive
    // colour, the strength scales the default one.
    if (j.contains("emissiveStrength")) m.emissive *= j.at("emissiveStrength").get<float>();
    if (j.contains("specular")) m.specular = j.at("specular").get<float>();
    if (j.contains("shininess")) m.shininess = j.at("shininess").get<float>();
    // An alpha below 1 turns opaque into alpha blending, even where the data says "opaque";
    // additive stays as it is.
    if (m.color.a < 1.0f && m.blend == BlendMode::Opaque) m.blend = BlendMode::Alpha;
    return m;
}

}  // namespace engine
