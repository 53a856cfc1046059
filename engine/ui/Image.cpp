/*
 * Registers an image's fields for scene data and converts its three enumerations to and from
 * names. Each codec passes its own name table to the shared helpers in NamedEnum.h, so reading and
 * writing cannot drift apart.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/NamedEnum.h"

namespace engine::ui {

namespace {
// A name's position is the enumerator's value: "sliced" at index 1 reads as ImageType::Sliced.
// Reordering either side alone changes what existing scene data means.
constexpr std::array<std::string_view, 3> kTypes{"simple", "sliced", "filled"};
constexpr std::array<std::string_view, 3> kFills{"horizontal", "vertical", "radial360"};
constexpr std::array<std::string_view, 2> kOrigins{"start", "end"};
}  // namespace

void Image::setFillAmount(float f) {
    // Only this setter clamps: 1.3 becomes 1. The registered "fillAmount" field binds the member
    // directly and bypasses it, so imageTriangles clamps again when drawing.
    fillAmount = std::clamp(f, 0.f, 1.f);
}

void Image::Register(TypeRegistry& r) {
    r.add<Image>()
        .field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("raycastTarget", &Image::raycastTarget)
        .field("imageType", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount)
        .field("preserveAspect", &Image::preserveAspect);
}

}  // namespace engine::ui

namespace engine {

Status FieldCodec<ui::ImageType>::read(const nlohmann::json& j, ui::ImageType& v, LoadContext& c) {
    return ui::detail::readNamedEnum(j, v, c, ui::kTypes);
}
nlohmann::json FieldCodec<ui::ImageType>::write(ui::ImageType v, DumpContext&) {
    return ui::detail::writeNamedEnum(v, ui::kTypes);
}

Status FieldCodec<FillMethod>::read(const nlohmann::json& j, FillMethod& v, LoadContext& c) {
    return ui::detail::readNamedEnum(j, v, c, ui::kFills);
}
nlohmann::json FieldCodec<FillMethod>::write(FillMethod v, DumpContext&) {
    return ui::detail::writeNamedEnum(v, ui::kFills);
}

Status FieldCodec<FillOrigin>::read(const nlohmann::json& j, FillOrigin& v, LoadContext& c) {
    return ui::detail::readNamedEnum(j, v, c, ui::kOrigins);
}
nlohmann::json FieldCodec<FillOrigin>::write(FillOrigin v, DumpContext&) {
    return ui::detail::writeNamedEnum(v, ui::kOrigins);
}

}  // namespace engine
