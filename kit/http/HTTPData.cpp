/*
 * Turns key and value pairs into percent-encoded text for query strings and form bodies. Both go
 * through one writer that appends to a single string, so they differ only by the leading "?".
 */
#include "kit/http/HTTPData.h"

#include <set>

#include "engine/core/Log.h"

namespace KeloGame {

HTTPFields HTTPData::CreateData(const std::vector<std::string>& keys,
                                const std::vector<std::string>& values) {
    // Unlike a repeated key, a length mismatch is not logged.
    if (keys.size() != values.size()) return {};
    HTTPFields out;
    std::set<std::string> seen;
    for (size_t i = 0; i < keys.size(); ++i) {
        // The insert fails for a key already seen, and the pairs gathered so far are dropped.
        if (!seen.insert(keys[i]).second) {
            engine::log::warn("[HTTPData] key '{}' given twice: no fields", keys[i]);
            return {};
        }
        out.emplace_back(keys[i], values[i]);
    }
    return out;
}

namespace {

void appendEscaped(std::string& out, const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    // Unsigned, so that bytes above 127 stay positive and c >> 4 remains an index from 0 to 15.
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // High half first: a space is 0x20 and becomes "%20", not "+".
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
}

void appendForm(std::string& out, const HTTPFields& data) {
    bool first = true;
    for (const auto& [key, value] : data) {
        // Written before each pair but the first, so none trails: "a=1&b=2".
        if (!first) out.push_back('&');
        first = false;
        appendEscaped(out, key);
        out.push_back('=');
        appendEscaped(out, value);
    }
}

}  // namespace

std::string HTTPData::Escape(const std::string& text) {
    std::string out;
    appendEscaped(out, text);
    return out;
}

std::string HTTPData::FormBody(const HTTPFields& data) {
    std::string out;
    appendForm(out, data);
    return out;
}

std::string HTTPData::GenerateURL(const HTTPFields& data) {
    std::string out(1, '?');
    appendForm(out, data);
    return out;
}

}  // namespace KeloGame
