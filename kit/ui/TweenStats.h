#pragma once
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"

/// A popup panel's hidden (`From`) and shown (`To`) state: its local scale for a scaling popup,
/// its local position for a sliding one.
struct TweenStats {
    engine::Vec3 From{0.f};
    engine::Vec3 To{1.f};
    bool operator==(const TweenStats&) const = default;
};

namespace engine {

/// In scene data: {"From": [x, y, z], "To": [x, y, z]}; a member left out keeps its default.
template <>
struct FieldCodec<TweenStats> {
    static Status read(const nlohmann::json& j, TweenStats& v, LoadContext& c);
    static nlohmann::json write(const TweenStats& v, DumpContext&);
};
}  // namespace engine
