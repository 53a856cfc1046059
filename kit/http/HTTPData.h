#pragma once
#include <string>
#include <utility>
#include <vector>

namespace KeloGame {

/// Text keys to text values, in the order they were added; keys are distinct.
using HTTPFields = std::vector<std::pair<std::string, std::string>>;

/// Builds request fields and query strings.
class HTTPData {
public:
    /// Pairs the i-th key with the i-th value. Arrays of different lengths, or a key given twice,
    /// give an empty collection.
    static HTTPFields CreateData(const std::vector<std::string>& keys,
                                 const std::vector<std::string>& values);
    /// "?" followed by key=value pairs joined with "&", each key and value percent-encoded;
    /// "?" alone for no fields.
    static std::string GenerateURL(const HTTPFields& data);
    /// The pairs as a form body (the query text without its "?").
    static std::string FormBody(const HTTPFields& data);
    /// Every byte except A-Z, a-z, 0-9 and "-._~" as "%" and two upper-case hex digits.
    static std::string Escape(const std::string& text);
};

}  // namespace KeloGame
