#pragma once

#include <optional>
#include <string_view>

namespace engine {

/// A decimal number read the same under every locale: "0.5" is a half even where the process's
/// locale writes a comma before the fraction. The text must be the number and nothing else: an
/// optional '-', digits with an optional '.' fraction (at least one digit in all), an optional
/// exponent ('e' or 'E', an optional sign, digits). No spaces, no '+' in front, no hexadecimal,
/// no "inf" or "nan". A value beyond the type's range is refused; the result is the nearest
/// value of the type, so a float's shortest printed form reads back as exactly that float.
std::optional<float> parseDecimalFloat(std::string_view text);
std::optional<double> parseDecimalDouble(std::string_view text);

}  // namespace engine
