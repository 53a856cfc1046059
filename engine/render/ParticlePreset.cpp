/*
 * Turns a JSON object into particle settings, strictly: the first field that is unknown or has the
 * wrong shape ends the reading with an error. Reading starts from the default settings and
 * overwrites the fields present, so a document lists only what differs. loadParticlePreset()
 * fetches the document by name and puts the file in front of the reader's message, as in
 * "particles/smoke.json: field 'rate': expected a finite number".
 */
#include "engine/render/ParticlePreset.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

#include "engine/core/JsonText.h"
#include "engine/core/Resources.h"

namespace engine {
namespace {

/// `n` finite numbers in an array, in the first `n` components.
std::optional<glm::vec4> readFloats(const nlohmann::json& j, int n) {
    // The length must match exactly, so a colour without its alpha is an error, not a guess.
    if (!j.is_array() || j.size() != std::size_t(n)) return std::nullopt;
    glm::vec4 v(0.0f);
    for (int i = 0; i < n; ++i) {
        const std::optional<float> f = jsonToFloat(j[std::size_t(i)]);
        if (!f) return std::nullopt;
        v[i] = *f;
    }
    return v;
}

}  // namespace

Result<ParticleSettings> particleSettingsFromJson(const nlohmann::json& j) {
    using R = Result<ParticleSettings>;
    auto fail = [](const std::string& field, const std::string& why) {
        return R::failure("field '" + field + "': " + why);
    };
    if (!j.is_object()) return fail("", "a particle effect is an object");
    ParticleSettings s;
    // The single numbers, by name and in the same order.
    const std::string_view numberKeys[] = {"duration", "rate",      "spread", "radius",
                                           "drag",     "startSize", "endSize"};
    // Paired with numberKeys by index: "spread" is found at 2 and writes through numbers[2]. An
    // entry added to one array needs its partner at the same place in the other.
    float* const numbers[] = {&s.duration, &s.rate, &s.spread, &s.radius, &s.drag, &s.sizeStart, &s.sizeEnd};
    for (const auto& [key, value] : j.items()) {
        const auto number = std::find(std::begin(numberKeys), std::end(numberKeys), key);
        if (number != std::end(numberKeys)) {
            const std::optional<float> f = jsonToFloat(value);
            if (!f) return fail(key, "expected a finite number");
            *numbers[number - std::begin(numberKeys)] = *f;
        } else if (key == "lifetime" || key == "speed") {
            // The pair is split over two settings: "lifetime": [0.5, 2] sets lifetimeMin to 0.5
            // and lifetimeMax to 2.
            const std::optional<glm::vec4> v = readFloats(value, 2);
            if (!v) return fail(key, "expected [min, max]");
            (key == "lifetime" ? s.lifetimeMin : s.speedMin) = v->x;
            (key == "lifetime" ? s.lifetimeMax : s.speedMax) = v->y;
        } else if (key == "direction" || key == "gravity") {
            // readFloats() always returns four components; the unused fourth is cut off here.
            const std::optional<glm::vec4> v = readFloats(value, 3);
            if (!v) return fail(key, "expected [x, y, z]");
            (key == "direction" ? s.direction : s.gravity) = glm::vec3(*v);
        } else if (key == "startColor" || key == "endColor") {
            const std::optional<glm::vec4> v = readFloats(value, 4);
            if (!v) return fail(key, "expected [r, g, b, a]");
            (key == "startColor" ? s.colorStart : s.colorEnd) = *v;
        } else if (key == "loop" || key == "additive") {
            // Strictly a boolean, so 0 or 1 is refused. For "additive", false selects alpha
            // blending; leaving the field out keeps the default blend.
            if (!value.is_boolean()) return fail(key, "expected true or false");
            if (key == "loop")
                s.loop = value.get<bool>();
            else
                s.blend = value.get<bool>() ? BlendMode::Additive : BlendMode::Alpha;
        } else if (key == "burst" || key == "maxParticles") {
            // A maxParticles of 0 is accepted here, and the emitter later raises it to 1.
            const std::optional<int> n = jsonToInteger<int>(value);
            if (!n || *n < 0) return fail(key, "expected a whole number, 0 or more");
            (key == "burst" ? s.burst : s.maxParticles) = *n;
        } else if (key == "about") {
            // Checked for its type, then dropped: the note does not reach the settings.
            if (!value.is_string()) return fail(key, "expected a text");
        } else {
            // Refusing unknown names makes a misspelled field show up at once instead of silently
            // leaving its default in place.
            return fail(key, "unknown field");
        }
    }
    return s;
}

// Each stage hands its failure on: no name, no readable document, then a bad field. The last is
// the one that needs the file name added, since particleSettingsFromJson() sees only the JSON.
Result<ParticleSettings> loadParticlePreset(Resources& files, std::string_view name) {
    using R = Result<ParticleSettings>;
    if (name.empty()) return R::failure("no particle effect named");
    const auto doc = files.loadJson("particles/" + std::string(name));
    if (!doc) return R::failure(doc.error());
    Result<ParticleSettings> settings = particleSettingsFromJson(*doc.value());
    if (!settings) return R::failure("particles/" + std::string(name) + ".json: " + settings.error());
    return settings;
}

}  // namespace engine
