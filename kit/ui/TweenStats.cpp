/*
 * Converts a From/To pair of vectors to and from JSON and rejects any other member.
 */
#include "kit/ui/TweenStats.h"

namespace engine {

Status FieldCodec<TweenStats>::read(const nlohmann::json& j, TweenStats& v, LoadContext& c) {
    if (!j.is_object()) return c.fail(R"(expected {"From": [x, y, z], "To": [x, y, z]})");
    const std::string base = c.fieldPath;
    for (auto [name, target] : {std::pair{"From", &v.From}, std::pair{"To", &v.To}}) {
        auto it = j.find(name);
        if (it == j.end()) continue;
        // Extended for the nested read, so that an error there can name the member: "Stats"
        // becomes "Stats.From". It is put back before a failure is returned as well.
        c.fieldPath = base + "." + name;
        Status s = FieldCodec<Vec3>::read(*it, *target, c);
        c.fieldPath = base;
        if (!s) return s;
    }
    // Runs after the reads, so `v` may already have changed when a misspelt key such as "from"
    // fails.
    for (const auto& [key, value] : j.items())
        if (key != "From" && key != "To") return c.fail("unknown member '" + key + "' (expected From, To)");
    return {};
}

nlohmann::json FieldCodec<TweenStats>::write(const TweenStats& v, DumpContext& d) {
    return {{"From", FieldCodec<Vec3>::write(v.From, d)}, {"To", FieldCodec<Vec3>::write(v.To, d)}};
}

}  // namespace engine
