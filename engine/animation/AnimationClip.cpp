/*
 * Reads animation clips from JSON and evaluates them over time. Parsing checks each curve's keys
 * for finite, ordered times, and sampling relies on that order for its binary search. A caller
 * turns the time since the start into local time first, then samples the curves with it. Parsing
 * stops at the first bad field and returns an error naming it, so no half-read clip gets out.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

Vec3 AnimationCurve::sample(double time) const {
    // Without keys there is nothing to hold, so the result is zero; outside the keyed range the
    // first or last value is held.
    if (keys.empty()) return Vec3(0.f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than time. The two returns above ensure that it is neither the
    // first key nor past the end, so the key before it exists. With two keys at the same time the
    // later one wins, which allows a sudden jump: for keys at 0, 1, 1 and 2, time 1 starts from
    // the second key at 1.
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](double t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    double span = b.time - a.time;
    float t = span > 0.0 ? static_cast<float>((time - a.time) / span) : 1.f;
    switch (interpolation) {
        case Interpolation::Step:
            return a.value;
        case Interpolation::Smooth:
            // Eases in and out with zero slope at both keys: t = 0.25 becomes 0.15625, while 0.5
            // stays 0.5.
            t = t * t * (3.f - 2.f * t);
            break;
        case Interpolation::Linear:
            break;
    }
    return a.value + (b.value - a.value) * t;
}

double AnimationClip::localTime(double timeInState) const {
    // An empty clip stays at 0; this also keeps a zero length away from fmod, which would give
    // NaN.
    if (length <= 0.0) return 0.0;
    // With length 1.2 a time of 3.0 wraps to 0.6, and exactly 1.2 wraps to 0. Negative times count
    // as 0.
    if (loop) return std::fmod(std::max(0.0, timeInState), length);
    return std::clamp(timeInState, 0.0, length);
}

namespace {

bool readVec3(const nlohmann::json& j, Vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
        // Checked after narrowing to float, so a number too large for a float is turned down as
        // well. On failure out may be partly written.
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

}  // namespace

Result<AnimationClip> AnimationClip::fromJson(const nlohmann::json& j, const std::string& source) {
    auto fail = [&](const std::string& field, const std::string& what) {
        return Result<AnimationClip>::failure(fmt::format("{}: {}: {}", source, field, what));
    };
    if (!j.is_object()) return fail("clip", "expected an object");
    AnimationClip clip;
    clip.name = source;
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) return fail("loop", "expected true or false");
        clip.loop = j["loop"].get<bool>();
    }
    if (j.contains("curves")) {
        const auto& curves = j["curves"];
        if (!curves.is_array()) return fail("curves", "expected an array");
        for (size_t i = 0; i < curves.size(); ++i) {
            const auto& c = curves[i];
            std::string at = fmt::format("curves[{}]", i);
            if (!c.is_object()) return fail(at, "expected an object");
            AnimationCurve curve;
            if (c.contains("path")) {
                if (!c["path"].is_string()) return fail(at + ".path", "expected a text");
                curve.path = c["path"].get<std::string>();
            }
            // A missing property reads as an empty text and is refused below, whereas a missing
            // interpolation means linear.
            std::string prop = c.value("property", std::string());
            if (prop == "position")
                curve.property = AnimatedProperty::Position;
            else if (prop == "rotation")
                curve.property = AnimatedProperty::Rotation;
            else if (prop == "scale")
                curve.property = AnimatedProperty::Scale;
            else
                return fail(at + ".property", "expected \"position\", \"rotation\" or \"scale\"");
            std::string interp = c.value("interpolation", std::string("linear"));
            if (interp == "linear")
                curve.interpolation = AnimationCurve::Interpolation::Linear;
            else if (interp == "smooth")
                curve.interpolation = AnimationCurve::Interpolation::Smooth;
            else if (interp == "step")
                curve.interpolation = AnimationCurve::Interpolation::Step;
            else
                return fail(at + ".interpolation", "expected \"linear\", \"smooth\" or \"step\"");
            if (!c.contains("keys") || !c["keys"].is_array() || c["keys"].empty())
                return fail(at + ".keys", "expected a non-empty array of [time, [x, y, z]]");
            for (size_t k = 0; k < c["keys"].size(); ++k) {
                const auto& key = c["keys"][k];
                AnimationCurve::Key parsed{};
                // The order of the tests matters: the size is known to be 2 before the elements
                // are read.
                if (!key.is_array() || key.size() != 2 || !key[0].is_number() ||
                    !readVec3(key[1], parsed.value))
                    return fail(fmt::format("{}.keys[{}]", at, k), "expected [time, [x, y, z]]");
                parsed.time = key[0].get<double>();
                // Equal times are allowed, since sampling treats them as a jump; only a step back
                // in time is an error.
                if (!std::isfinite(parsed.time) || parsed.time < 0.0 ||
                    (!curve.keys.empty() && parsed.time < curve.keys.back().time))
                    return fail(fmt::format("{}.keys[{}]", at, k),
                                "key times must be finite, >= 0 and in order");
                curve.keys.push_back(parsed);
            }
            // Must come before the move below, which empties the curve. The keys were checked to
            // be non-empty, so there is a last one.
            clip.length = std::max(clip.length, curve.keys.back().time);
            clip.curves.push_back(std::move(curve));
        }
    }
    // Read after the curves so that a given length replaces the one taken from the keys. It may be
    // shorter than the last key, in which case local time does not go past it.
    if (j.contains("length")) {
        if (!j["length"].is_number() || !std::isfinite(j["length"].get<double>()) ||
            j["length"].get<double>() < 0.0)
            return fail("length", "expected a number of seconds >= 0");
        clip.length = j["length"].get<double>();
    }
    return clip;
}

}  // namespace engine
