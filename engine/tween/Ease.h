#pragma once
#include <optional>
#include <string_view>

#include "engine/core/FieldCodec.h"

namespace engine {

/// The easing curves of the tweening library, by the names it gives them.
enum class Ease {
    Linear,
    QuadraticIn,
    QuadraticOut,
    QuadraticInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuarticIn,
    QuarticOut,
    QuarticInOut,
    QuinticIn,
    QuinticOut,
    QuinticInOut,
    SinusoidalIn,
    SinusoidalOut,
    SinusoidalInOut,
    ExponentialIn,
    ExponentialOut,
    ExponentialInOut,
    CircularIn,
    CircularOut,
    CircularInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BackIn,
    BackOut,
    BackInOut,
};

/// The curve's value at progress t (0 to 1): 0 at the start, 1 at the end, possibly beyond in
/// between for the elastic and back curves.
float applyEase(Ease ease, float t);
/// "linear", "quadraticIn", ... "backInOut"; none for any other text.
std::optional<Ease> easeFromName(std::string_view name);
std::string_view easeName(Ease ease);

/// Scene data gives an ease by name ("backOut") or by its number in the list above.
template <>
struct FieldCodec<Ease> {
    static Status read(const nlohmann::json& j, Ease& v, LoadContext& c);
    static nlohmann::json write(Ease v, DumpContext&);
};

}  // namespace engine
