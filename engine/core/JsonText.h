#pragma once
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace engine {

/// The deepest nesting of arrays and objects accepted in JSON that comes from outside the code
/// (saved records, game data, configuration). Every reader of such text walks it recursively;
/// the game's own files stay far below this.
inline constexpr int kMaxJsonDepth = 256;

/// Why `text` nests arrays and objects deeper than `maxDepth`, or empty when it does not. Only
/// the brackets outside strings are counted; the text need not be valid JSON.
std::string jsonDepthProblem(std::string_view text, int maxDepth = kMaxJsonDepth);

/// Parses JSON text from outside. Too deep, not JSON, or a number out of range (`1e400`) is an
/// error that starts with `source`; nothing is thrown.
Result<nlohmann::json> parseJson(std::string_view text, std::string_view source);
Result<nlohmann::ordered_json> parseOrderedJson(std::string_view text, std::string_view source);

/// The number in `j` when it is one that a float holds; converting a larger one is undefined.
inline std::optional<float> jsonToFloat(const nlohmann::json& j) {
    if (!j.is_number()) return std::nullopt;
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

/// The whole number in `j` when it is one that a T holds; the library's own conversion wraps.
template <typename T>
std::optional<T> jsonToInteger(const nlohmann::json& j) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (!std::in_range<T>(u)) return std::nullopt;
        return static_cast<T>(u);
    }
    if (!j.is_number_integer()) return std::nullopt;
    const auto v = j.get<std::int64_t>();
    if (!std::in_range<T>(v)) return std::nullopt;
    return static_cast<T>(v);
}

/// Reads a whole file and parses it as `parseJson` does; a file that cannot be read (missing, a
/// folder) is an error naming it too.
Result<nlohmann::json> readJsonFile(const std::filesystem::path& file);

}  // namespace engine
