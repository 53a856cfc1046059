/*
 * Turns a JSON document into a checked configuration, and that configuration into the object that
 * decides answers. fromJson() first rejects unknown fields, then reads each known field if present
 * and stops at the first bad value with a message naming the source and the field. Whatever the
 * document leaves out keeps the value of the base passed in, so documents can be layered.
 * makeAnswers() then applies the per-request overrides on top of the mode and seed.
 */
#include "sdk/core/StandInConfig.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

namespace sdk {
namespace {

// An absent key is a success that leaves `out` as it was, which is how the base value survives;
// `out` is written only after the check passes.
engine::Status readSeconds(const nlohmann::json& doc, const char* key, double& out, std::string_view source) {
    if (!doc.contains(key)) return {};
    const auto& v = doc.at(key);
    if (!v.is_number() || v.get<double>() < 0.0)
        return engine::Status::failure(
            fmt::format("{}: field '{}' must be a number of seconds >= 0", source, key));
    out = v.get<double>();
    return {};
}

}  // namespace

// Works on `c`, its own copy of the base, so a failure halfway through never leaves the caller
// with a partly updated configuration.
engine::Result<StandInConfig> StandInConfig::fromJson(const nlohmann::json& doc, std::string_view source,
                                                      StandInConfig c) {
    using R = engine::Result<StandInConfig>;
    if (!doc.is_object()) return R::failure(fmt::format("{}: expected a JSON object", source));
    for (const auto& [key, value] : doc.items()) {
        static const char* known[] = {"mode",
                                      "seed",
                                      "answers",
                                      "latency",
                                      "rewardedSeconds",
                                      "interstitialSeconds",
                                      "appOpenSeconds",
                                      "closeButtonSeconds",
                                      "geography",
                                      "deviceId"};
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        // Refusing unknown names makes a misspelt field an error instead of a setting that is
        // silently ignored.
        if (!ok) return R::failure(fmt::format("{}: unknown field '{}'", source, key));
    }
    if (doc.contains("mode")) {
        // The type is tested before get<std::string>(), which would throw on a number; a wrong
        // type and an unknown word thus give the same message.
        auto m = doc.at("mode").is_string() ? parseMode(doc.at("mode").get<std::string>()) : std::nullopt;
        if (!m)
            return R::failure(
                fmt::format("{}: field 'mode' must be one of fill, nofill, fail, slow, random", source));
        c.mode = *m;
    }
    if (doc.contains("seed")) {
        // The parser stores 7 as unsigned, but -1 as signed and 7.0 as floating point, so the last
        // two are refused.
        if (!doc.at("seed").is_number_unsigned())
            return R::failure(fmt::format("{}: field 'seed' must be a non-negative integer", source));
        c.seed = doc.at("seed").get<uint64_t>();
    }
    if (doc.contains("answers")) {
        const auto& a = doc.at("answers");
        if (!a.is_object()) return R::failure(fmt::format("{}: field 'answers' must be an object", source));
        for (const auto& [key, value] : a.items()) {
            auto req = parseRequest(key);
            if (!req) return R::failure(fmt::format("{}: answers: unknown request '{}'", source, key));
            auto out = value.is_string() ? parseOutcome(value.get<std::string>()) : std::nullopt;
            if (!out)
                return R::failure(fmt::format(
                    "{}: answers.{}: expected one of ok, nofill, fail, early, empty, never", source, key));
            // Overwrites only this request's entry, so overrides from the base for other requests
            // stay. With a base of rewarded_show = early, a document that sets only banner_load
            // ends up with both.
            c.outcomes[*req] = *out;
        }
    }
    if (doc.contains("latency")) {
        const auto& l = doc.at("latency");
        if (!l.is_object()) return R::failure(fmt::format("{}: field 'latency' must be an object", source));
        for (const auto& [key, value] : l.items()) {
            auto req = parseRequest(key);
            if (!req) return R::failure(fmt::format("{}: latency: unknown request '{}'", source, key));
            if (!value.is_number() || value.get<double>() < 0.0)
                return R::failure(fmt::format("{}: latency.{}: expected seconds >= 0", source, key));
            // Merged per request like the outcomes; 0 is accepted, negative numbers are not.
            c.latencies[*req] = value.get<double>();
        }
    }
    // Pairs each key with a pointer into `c`, so the four timings share one check and one error
    // text. A new timing needs an entry here and in the list of known fields.
    for (auto [key, member] : {std::pair{"rewardedSeconds", &c.rewardedSeconds},
                               std::pair{"interstitialSeconds", &c.interstitialSeconds},
                               std::pair{"appOpenSeconds", &c.appOpenSeconds},
                               std::pair{"closeButtonSeconds", &c.closeButtonSeconds}}) {
        if (auto s = readSeconds(doc, key, *member, source); !s) return R::failure(s.error());
    }
    if (doc.contains("geography")) {
        const auto& g = doc.at("geography");
        // The match is exact and case-sensitive: "EEA" is refused.
        if (!g.is_string() || (g != "eea" && g != "other"))
            return R::failure(fmt::format("{}: field 'geography' must be \"eea\" or \"other\"", source));
        c.geography = g.get<std::string>();
    }
    if (doc.contains("deviceId")) {
        if (!doc.at("deviceId").is_string())
            return R::failure(fmt::format("{}: field 'deviceId' must be a text", source));
        c.deviceId = doc.at("deviceId").get<std::string>();
    }
    return c;
}

// Each call starts a fresh generator from the seed, so two results of the same configuration begin
// in the same state. Requests without an entry in either map are left to the defaults of Answers.
Answers StandInConfig::makeAnswers() const {
    Answers answers(mode, seed);
    for (const auto& [req, out] : outcomes) answers.setOutcome(req, out);
    for (const auto& [req, s] : latencies) answers.setLatency(req, s);
    return answers;
}

}  // namespace sdk
