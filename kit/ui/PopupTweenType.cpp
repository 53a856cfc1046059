/*
 * Reads and writes the popup tween type through the shared named-enum helpers.
 */
#include "kit/ui/PopupTweenType.h"

#include "engine/ui/NamedEnum.h"

namespace engine {

namespace {
// The order follows the enum's values: "Static" is at index 2, as PopupTweenType::Static is 2.
constexpr std::array<std::string_view, 4> kTypes{"Scale", "Position", "Static", "Fade"};
}

Status FieldCodec<PopupTweenType>::read(const nlohmann::json& j, PopupTweenType& v, LoadContext& c) {
    return ui::detail::readNamedEnum(j, v, c, kTypes);
}

nlohmann::json FieldCodec<PopupTweenType>::write(PopupTweenType v, DumpContext&) {
    return ui::detail::writeNamedEnum(v, kTypes);
}

}  // namespace engine
