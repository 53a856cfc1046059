/*
 * Turns outside JSON into a Result rather than an exception. Both parsers share one template,
 * which scans the bracket depth in a flat loop before the library parses. The file reader loads
 * the whole text and takes the same path, with the file name as source.
 */
#include "engine/core/JsonText.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <system_error>

namespace engine {

namespace {

/// The library's message quotes the text it stopped at, which may be long.
std::string shortened(std::string_view what) {
    constexpr size_t kMax = 160;
    return what.size() <= kMax ? std::string(what) : std::string(what.substr(0, kMax)) + "...";
}

template <typename J>
Result<J> parseWith(std::string_view text, std::string_view source) {
    // Checked first, so text that is too deep never reaches the parser.
    if (std::string deep = jsonDepthProblem(text); !deep.empty())
        return Result<J>::failure(fmt::format("{}: not readable: {}", source, deep));
    // The library's base exception is caught, which covers a number out of range as well as bad
    // syntax.
    try {
        return J::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        return Result<J>::failure(fmt::format("{}: not valid JSON: {}", source, shortened(e.what())));
    }
}

}  // namespace

std::string jsonDepthProblem(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A backslash hides just the next character: in "a\"[" the inner quote does not end the
        // string, so the bracket is not counted.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[[" fails at byte 2, the third bracket.
            if (++depth > maxDepth)
                return fmt::format("arrays and objects nested deeper than {} levels (at byte {})", maxDepth,
                                   i);
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A surplus closer leaves depth at 0; a negative count would let later text nest past
            // the limit.
            --depth;
        }
    }
    return {};
}

Result<nlohmann::json> parseJson(std::string_view text, std::string_view source) {
    return parseWith<nlohmann::json>(text, source);
}

Result<nlohmann::ordered_json> parseOrderedJson(std::string_view text, std::string_view source) {
    return parseWith<nlohmann::ordered_json>(text, source);
}

Result<nlohmann::json> readJsonFile(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return Result<nlohmann::json>::failure(fmt::format(
            "{}: {}", file.string(), std::filesystem::exists(file, ec) ? "not a regular file" : "not found"));
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Tested after the copy, because a failed read shows only then. An empty file passes here and
    // is refused by the parser.
    if (!in.is_open() || in.bad())
        return Result<nlohmann::json>::failure(fmt::format("{}: cannot be read", file.string()));
    return parseJson(text.str(), file.string());
}

}  // namespace engine
