/*
 * Turns the JSON form of an animation controller into checked, immutable data in which states are
 * referred to by index. States are read first, because the default state and the transitions name
 * them and are resolved through findState(). The first problem found ends the read with an error
 * that starts with the source and the field. A controller that is returned therefore has at least
 * one state, and its indexes are in range, which lets the playback index states without checks.
 */
#include "engine/animation/AnimatorController.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace engine {

int AnimatorController::findState(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    // Callers rely on a negative result for an unknown name, and in a transition's "from" the same
    // -1 means any state, so fromJson() must reject a failed lookup there instead of storing it.
    return -1;
}

bool AnimatorController::hasTrigger(std::string_view trigger) const {
    for (const Transition& t : transitions)
        if (t.trigger == trigger) return true;
    return false;
}

Result<std::shared_ptr<const AnimatorController>> AnimatorController::fromJson(const nlohmann::json& j,
                                                                               const std::string& source,
                                                                               const ClipLoader& loadClip) {
    using R = Result<std::shared_ptr<const AnimatorController>>;
    auto fail = [&](const std::string& field, const std::string& what) {
        return R::failure(fmt::format("{}: {}: {}", source, field, what));
    };
    if (!j.is_object()) return fail("controller", "expected an object");
    auto c = std::make_shared<AnimatorController>();
    // The source doubles as the controller's name, which the animator prints in its warnings.
    c->name = source;
    if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
        return fail("states", "expected a non-empty array of states");
    const auto& states = j["states"];
    for (size_t i = 0; i < states.size(); ++i) {
        const auto& s = states[i];
        std::string at = fmt::format("states[{}]", i);
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            s["name"].get<std::string>().empty())
            return fail(at + ".name", "expected the state's name");
        State state;
        state.name = s["name"].get<std::string>();
        // Lookups by name return the first match, so a second state of the same name could never
        // be reached.
        if (c->findState(state.name) >= 0)
            return fail(at + ".name", fmt::format("state '{}' given twice", state.name));
        // Only finiteness is checked: zero and negative speeds are accepted.
        if (s.contains("speed")) {
            if (!s["speed"].is_number() || !std::isfinite(s["speed"].get<double>()))
                return fail(at + ".speed", "expected a number");
            state.speed = s["speed"].get<double>();
        }
        // A missing or null "animation" leaves the clip null, which is a valid state that animates
        // nothing.
        if (s.contains("animation")) {
            const auto& a = s["animation"];
            if (a.is_string()) {
                auto clip = loadClip(a.get<std::string>());
                if (!clip) return fail(at + ".animation", clip.error());
                state.clip = clip.value();
            } else if (a.is_object()) {
                auto clip = AnimationClip::fromJson(a, fmt::format("{}: {}.animation", source, at));
                // The inline clip's reader was given the source and field as its own source, so
                // its error is passed on without another prefix.
                if (!clip) return R::failure(clip.error());
                // An inline clip has no resource path to be known by and takes the name of its
                // state.
                clip.value().name = state.name;
                state.clip = std::make_shared<const AnimationClip>(std::move(clip.value()));
            } else if (!a.is_null()) {
                return fail(at + ".animation", "expected a resource path or a clip");
            }
        }
        c->states.push_back(std::move(state));
    }
    // Without this field the index stays 0, which exists because an empty list of states was
    // refused above.
    if (j.contains("default")) {
        if (!j["default"].is_string()) return fail("default", "expected a state's name");
        c->defaultState = c->findState(j["default"].get<std::string>());
        if (c->defaultState < 0)
            return fail("default", fmt::format("no state '{}'", j["default"].get<std::string>()));
    }
    if (j.contains("transitions")) {
        const auto& ts = j["transitions"];
        if (!ts.is_array()) return fail("transitions", "expected an array");
        // Names become indexes here. With the states Idle and Attack in that order, {"from":
        // "Attack", "to": "Idle", "atEnd": true, "duration": 0.2} gives from 1, to 0 and an empty
        // trigger. The order of the list is kept, as the playback takes the first transition that
        // matches.
        for (size_t i = 0; i < ts.size(); ++i) {
            const auto& t = ts[i];
            std::string at = fmt::format("transitions[{}]", i);
            if (!t.is_object()) return fail(at, "expected an object");
            Transition tr;
            std::string from = t.value("from", std::string("any"));
            // For "any", or when "from" is left out, the index keeps its initial -1.
            if (from != "any") {
                tr.from = c->findState(from);
                if (tr.from < 0) return fail(at + ".from", fmt::format("no state '{}'", from));
            }
            if (!t.contains("to") || !t["to"].is_string()) return fail(at + ".to", "expected a state's name");
            tr.to = c->findState(t["to"].get<std::string>());
            if (tr.to < 0) return fail(at + ".to", fmt::format("no state '{}'", t["to"].get<std::string>()));
            if (t.contains("trigger")) {
                if (!t["trigger"].is_string() || t["trigger"].get<std::string>().empty())
                    return fail(at + ".trigger", "expected a trigger's name");
                tr.trigger = t["trigger"].get<std::string>();
            }
            if (t.contains("atEnd")) {
                if (!t["atEnd"].is_boolean()) return fail(at + ".atEnd", "expected true or false");
                tr.atEnd = t["atEnd"].get<bool>();
            }
            if (t.contains("duration")) {
                if (!t["duration"].is_number() || !std::isfinite(t["duration"].get<double>()) ||
                    t["duration"].get<double>() < 0.0)
                    return fail(at + ".duration", "expected a number of seconds >= 0");
                tr.duration = t["duration"].get<double>();
            }
            // With neither condition the playback would pass over the transition in both of its
            // loops, so it could never fire.
            if (tr.trigger.empty() && !tr.atEnd)
                return fail(at, "a transition needs a trigger, \"atEnd\": true, or both");
            c->transitions.push_back(std::move(tr));
        }
    }
    return R(std::shared_ptr<const AnimatorController>(std::move(c)));
}

}  // namespace engine
