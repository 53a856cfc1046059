/*
 * Turns a light component into the record the renderer takes and maps the light's kind to and from
 * its name in JSON. Flicker is computed from the given time alone, with no state kept between
 * calls, so the same time and fields give the same brightness.
 */
#include "engine/render/Light.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void to_json(nlohmann::json& j, const LightKind& k) {
    j = k.value == LightType::Directional ? "directional" : k.value == LightType::Spot ? "spot" : "point";
}

void from_json(const nlohmann::json& j, LightKind& k) {
    // Anything but a string becomes "", matches no kind and ends in the same exception as an
    // unknown name.
    const std::string s = j.is_string() ? j.get<std::string>() : "";
    if (s == "directional") {
        k.value = LightType::Directional;
    } else if (s == "point") {
        k.value = LightType::Point;
    } else if (s == "spot") {
        k.value = LightType::Spot;
    } else {
        throw std::invalid_argument("expected \"directional\", \"point\" or \"spot\"");
    }
}

LightInfo Light::info(double time) const {
    LightInfo l;
    l.type = type.value;
    l.position = transform().position();
    l.direction = transform().forward();
    l.color = color;
    l.intensity = intensity;
    l.range = range;
    l.innerAngle = innerAngle;
    l.outerAngle = outerAngle;
    if (flicker > 0.0f) {
        // Two detuned waves and a gate: mostly steady, with sudden short dips.
        const double t = time * flickerSpeed;
        // Stays within 0 to 1, as the two waves move it by at most 0.25 each around 0.5.
        const double wobble = 0.5 + 0.25 * std::sin(t * 1.7) + 0.25 * std::sin(t * 3.1 + 1.3);
        const double gate = std::sin(t * 0.37) > 0.75 ? 1.0 : 0.15;
        // With flicker 0.5 and wobble 0.8, the intensity is multiplied by 0.94 while the gate is
        // low and by 0.6 while it is open. A flicker of at most 1 keeps the factor from going
        // negative.
        l.intensity *= 1.0f - flicker * static_cast<float>(wobble * gate);
    }
    return l;
}

void Light::Register(TypeRegistry& r) {
    r.add<Light>()
        .field("lightType", &Light::type)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range)
        .field("innerAngle", &Light::innerAngle)
        .field("outerAngle", &Light::outerAngle)
        .field("flicker", &Light::flicker)
        .field("flickerSpeed", &Light::flickerSpeed);
}

}  // namespace engine
