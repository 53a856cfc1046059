#pragma once
#include <cstdint>

#include "engine/core/FieldCodec.h"

/// How a popup's main panel comes up and goes away.
enum class PopupTweenType : int32_t { Scale = 0, Position = 1, Static = 2, Fade = 3 };

namespace engine {

/// Scene data names the type ("Scale", "Position", "Static", "Fade") or gives its number.
template <>
struct FieldCodec<PopupTweenType> {
    static Status read(const nlohmann::json& j, PopupTweenType& v, LoadContext& c);
    static nlohmann::json write(PopupTweenType v, DumpContext&);
};
}  // namespace engine
