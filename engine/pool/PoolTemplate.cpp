/*
 * Reads and writes a pool template as JSON, and derives the name it goes by when none is set.
 */
#include "engine/pool/PoolTemplate.h"

namespace engine {

std::string PoolTemplate::effectiveName() const {
    if (!name.empty()) return name;
    // For "effects/Effect_Claim" the slash is at 7, so the name is what starts at 8,
    // "Effect_Claim"; a path with no slash is used whole.
    const size_t slash = source.path.find_last_of('/');
    return slash == std::string::npos ? source.path : source.path.substr(slash + 1);
}

Status FieldCodec<PoolTemplate>::read(const nlohmann::json& j, PoolTemplate& v, LoadContext& c) {
    if (!j.is_object()) return c.fail(R"(expected {"template": "path", "name": "...", "preload": n})");
    const std::string base = c.fieldPath;
    for (const auto& [key, value] : j.items()) {
        // While a member is read the path names it; both ways out of the loop put `base` back for
        // the caller.
        c.fieldPath = base + "." + key;
        Status s;
        if (key == "template") {
            s = FieldCodec<TemplateRef>::read(value, v.source, c);
            if (s && v.source.empty()) s = c.fail("a pool template needs a template path");
        } else if (key == "name") {
            s = FieldCodec<std::string>::read(value, v.name, c);
        } else if (key == "preload") {
            s = FieldCodec<int>::read(value, v.preload, c);
            if (s && v.preload < 0) s = c.fail("expected a count of at least 0");
        } else {
            s = c.fail("unknown member (template, name, preload)");
        }
        if (!s) {
            c.fieldPath = base;
            return s;
        }
    }
    c.fieldPath = base;
    // The check inside the loop runs only when a "template" key is present; this one catches an
    // object without it.
    if (v.source.empty()) return c.fail("a pool template needs a template path");
    return {};
}

nlohmann::json FieldCodec<PoolTemplate>::write(const PoolTemplate& v, DumpContext&) {
    nlohmann::json j = {{"template", v.source.path}, {"preload", v.preload}};
    if (!v.name.empty()) j["name"] = v.name;
    return j;
}

}  // namespace engine
