#include "kit/http/HTTPData.h"

#include <set>

#include "engine/core/Log.h"

namespace KeloGame {

HTTPFields HTTPData::CreateData(const std::vector<std::string>& keys,
                                const std::vector<std::string>& values) {
    if (keys.size() != values.size()) return {};
    HTTPFields out;
    std::set<std::string> seen;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (!seen.insert(keys[i]).second) {
            engine::log::warn("[HTTPData] key '{}' given twice: no fields", keys[i]);
            return {};
        }
        out.emplace_back(keys[i], values[i]);
    }
    return out;
}

std::string HTTPData::Escape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 0xF]);
        }
    }
    return out;
}

std::string HTTPData::FormBody(const HTTPFields& data) {
    std::string out;
    for (const auto& [key, value] : data) {
        if (!out.empty()) out.push_back('&');
        out += Escape(key) + "=" + Escape(value);
    }
    return out;
}

std::string HTTPData::GenerateURL(const HTTPFields& data) {
    return "?" + FormBody(data);
}

}  // namespace KeloGame
