#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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
std::optional<float> jsonFloat(const nlohmann::json& j);

/// Reads a whole file and parses it as `parseJson` does; a file that cannot be read (missing, a
/// folder) is an error naming it too.
Result<nlohmann::json> readJsonFile(const std::filesystem::path& file);

}  // namespace engine
