#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/NamedEnum.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, 3> kTypes{"simple", "sliced", "filled"};
constexpr std::array<std::string_view, 3> kFills{"horizontal", "vertical", "radial360"};
constexpr std::array<std::string_view, 2> kOrigins{"start", "end"};
}  // namespace

void Image::setFillAmount(float f) {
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

Status FieldCodec<ImageType>::read(const nlohmann::json& j, ImageType& v, LoadContext& c) {
    return detail::readNamedEnum(j, v, c, kTypes);
}
nlohmann::json FieldCodec<ImageType>::write(ImageType v, DumpContext&) {
    return detail::writeNamedEnum(v, kTypes);
}

Status FieldCodec<FillMethod>::read(const nlohmann::json& j, FillMethod& v, LoadContext& c) {
    return detail::readNamedEnum(j, v, c, kFills);
}
nlohmann::json FieldCodec<FillMethod>::write(FillMethod v, DumpContext&) {
    return detail::writeNamedEnum(v, kFills);
}

Status FieldCodec<FillOrigin>::read(const nlohmann::json& j, FillOrigin& v, LoadContext& c) {
    return detail::readNamedEnum(j, v, c, kOrigins);
}
nlohmann::json FieldCodec<FillOrigin>::write(FillOrigin v, DumpContext&) {
    return detail::writeNamedEnum(v, kOrigins);
}

}  // namespace engine
