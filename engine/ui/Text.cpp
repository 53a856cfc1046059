/*
 * Formats numbers into a text element, registers its fields and converts its two alignments to and
 * from names.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/ui/NamedEnum.h"

namespace engine::ui {

namespace {
// Positions in these tables must match the enumerators' values, because the codecs below cast the
// index straight to the enumeration.
constexpr std::array<std::string_view, 3> kAligns{"left", "center", "right"};
constexpr std::array<std::string_view, 3> kVAligns{"top", "middle", "bottom"};
}  // namespace

void Text::setNumber(long long n) {
    // A call with one argument always lands here, so setNumber(2.7) drops the fraction and shows
    // "2"; setNumber(5, 2) takes the other overload and shows "5.00".
    text = fmt::format("{}", n);
}

void Text::setNumber(double value, int decimals) {
    // The inner braces take the precision from the second argument. Clamping keeps it valid, as
    // fmt throws on a negative precision; a request for 12 decimals gives 9.
    text = fmt::format("{:.{}f}", value, std::clamp(decimals, 0, 9));
}

void Text::Register(TypeRegistry& r) {
    r.add<Text>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("raycastTarget", &Text::raycastTarget)
        .field("alignment", &Text::alignment)
        .field("verticalAlignment", &Text::verticalAlignment)
        .field("outlineColor", &Text::outlineColor)
        .field("outlineWidth", &Text::outlineWidth)
        .field("shadowOffset", &Text::shadowOffset)
        .field("shadowColor", &Text::shadowColor)
        .field("wrap", &Text::wrap);
}

}  // namespace engine::ui

namespace engine {

Status FieldCodec<TextAlign>::read(const nlohmann::json& j, TextAlign& v, LoadContext& c) {
    return ui::detail::readNamedEnum(j, v, c, ui::kAligns);
}
nlohmann::json FieldCodec<TextAlign>::write(TextAlign v, DumpContext&) {
    return ui::detail::writeNamedEnum(v, ui::kAligns);
}

Status FieldCodec<TextVAlign>::read(const nlohmann::json& j, TextVAlign& v, LoadContext& c) {
    return ui::detail::readNamedEnum(j, v, c, ui::kVAligns);
}
nlohmann::json FieldCodec<TextVAlign>::write(TextVAlign v, DumpContext&) {
    return ui::detail::writeNamedEnum(v, ui::kVAligns);
}

}  // namespace engine
