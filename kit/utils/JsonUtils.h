#pragma once
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

/// Thrown by the typed reader when the JSON does not have the record's shape.
struct JsonShapeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Declares how a plain record converts to and from JSON: members named after its fields, in
/// field order, a missing member leaving its field at the default.
#define NR_JSON_RECORD_TO(field) j[#field] = v.field;
#define NR_JSON_RECORD_FROM(field) \
    if (auto it = j.find(#field); it != j.end()) it->get_to(v.field);
#define NR_JSON_RECORD(Type, ...)                                                               \
    template <typename J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0> \
    void to_json(J& j, const Type& v) {                                                         \
        j = J::object();                                                                        \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NR_JSON_RECORD_TO, __VA_ARGS__))               \
    }                                                                                           \
    template <typename J, std::enable_if_t<nlohmann::detail::is_basic_json<J>::value, int> = 0> \
    void from_json(const J& j, Type& v) {                                                       \
        if (!j.is_object()) throw JsonShapeError(#Type " must be a JSON object");               \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NR_JSON_RECORD_FROM, __VA_ARGS__))             \
    }

/// The kit's doorway to JSON and to text resources.
class JsonUtils {
public:
    /// One compact JSON text: no line breaks, members in field order.
    template <typename T>
    static std::string ExportDataString(const T& inputDataObj) {
        nlohmann::ordered_json j = inputDataObj;
        return j.dump();
    }

    /// Parses a record; text that is not JSON, nests too deep or does not fit T throws.
    template <typename T>
    static T ParserDataFromJsonString(const std::string& json) {
        auto parsed = engine::parseOrderedJson(json, "the JSON text");
        if (!parsed) throw std::runtime_error(parsed.error());
        return parsed.value().template get<T>();
    }

    /// Parses the text resource at a resource path; a missing resource gives a default record
    /// and one log line.
    template <typename T>
    static T ParserDataFromTxtFile(const std::string& from_file_txt) {
        auto text = loadText(from_file_txt);
        if (!text) return T{};
        return ParserDataFromJsonString<T>(*text);
    }

    /// The whole text of a text resource; a missing resource gives the empty text and one log line.
    static std::string ParserContentDataToText(const std::string& txtFile);

private:
    static std::optional<std::string> loadText(const std::string& path);
};
