#include "engine/core/DecimalText.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <string>

namespace engine {
namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `s` is exactly a decimal number of the documented form.
bool wellFormed(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        std::size_t exponent = 0;
        while (i < s.size() && isDigit(s[i])) ++i, ++exponent;
        if (exponent == 0) return false;
    }
    return i == s.size();
}

// The stream reads in the classic locale whatever the global C and C++ locales are, and rounds
// to the nearest value of T (it converts with the C library's correctly rounded routine for T).
template <typename T>
std::optional<T> parse(std::string_view text) {
    if (!wellFormed(text)) return std::nullopt;
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    T v{};
    in >> v;
    if (in.fail() || !std::isfinite(v)) return std::nullopt;
    in.peek();
    if (!in.eof()) return std::nullopt;
    return v;
}

}  // namespace

std::optional<float> parseDecimalFloat(std::string_view text) {
    return parse<float>(text);
}

std::optional<double> parseDecimalDouble(std::string_view text) {
    return parse<double>(text);
}

}  // namespace engine
