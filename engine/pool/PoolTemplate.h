#pragma once
#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {

/// One template a spawn pool hands out, as scene data configures it:
/// {"template": "effects/Effect_Claim", "name": "Effect_Claim", "preload": 4}.
struct PoolTemplate {
    /// The name spawns by name use; empty: the last part of the template's path.
    std::string name;
    TemplateRef source;
    /// Instances made (inactive) when the pool starts.
    int preload = 0;

    /// `name`, or the last part of the path when it is empty.
    std::string effectiveName() const;
};

template <>
struct FieldCodec<PoolTemplate> {
    static Status read(const nlohmann::json& j, PoolTemplate& v, LoadContext& c);
    static nlohmann::json write(const PoolTemplate& v, DumpContext& d);
};

}  // namespace engine
