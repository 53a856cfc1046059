#include "engine/core/Resources.h"

#include <fmt/format.h>

#include "engine/core/AssetReader.h"

namespace engine {

namespace fs = std::filesystem;

Resources::Resources(fs::path root) {
    setRoot(std::move(root));
}

void Resources::setRoot(fs::path root) {
    root_ = std::move(root);
    reader_ = root_.empty() ? nullptr : AssetReader::forRoot(root_);
    jsonCache_.clear();
}

Result<std::string> Resources::normalize(std::string_view path) {
    if (path.empty()) return Result<std::string>::failure("empty resource path");
    if (path.find('\\') != std::string_view::npos)
        return Result<std::string>::failure(fmt::format("resource path '{}' contains a backslash", path));
    if (path.front() == '/' || path.find(':') != std::string_view::npos)
        return Result<std::string>::failure(fmt::format("resource path '{}' is absolute", path));
    if (path.find('\0') != std::string_view::npos)
        return Result<std::string>::failure("resource path contains a NUL byte");
    std::string out;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        const std::string_view part = path.substr(start, slash - start);
        if (part == "..")
            return Result<std::string>::failure(
                fmt::format("resource path '{}' leaves the resource root", path));
        if (!part.empty() && part != ".") {
            if (!out.empty()) out += '/';
            out += part;
        }
        start = slash + 1;
    }
    if (out.empty())
        return Result<std::string>::failure(fmt::format("resource path '{}' names nothing", path));
    return out;
}

std::optional<fs::path> Resources::locate(std::string_view path,
                                          std::initializer_list<std::string_view> extensions) const {
    auto norm = normalize(path);
    if (!norm || !reader_) return std::nullopt;
    for (std::string_view ext : extensions) {
        const std::string file = norm.value() + std::string(ext);
        if (reader_->exists(file)) return root_ / file;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::loadText(std::string_view path) const {
    auto file = locate(path);
    if (!file) return std::nullopt;
    auto text = reader_->read(file->lexically_relative(root_).generic_string());
    if (!text) return std::nullopt;
    return std::move(text.value());
}

Result<const nlohmann::json*> Resources::loadJson(std::string_view path) {
    using R = Result<const nlohmann::json*>;
    auto norm = normalize(path);
    if (!norm) return R::failure(norm.error());
    if (auto it = jsonCache_.find(norm.value()); it != jsonCache_.end()) return it->second.get();
    auto file = locate(norm.value(), {".json"});
    if (!file) return R::failure(fmt::format("{}: no such resource under {}", norm.value(), root_.string()));
    auto text = reader_->read(norm.value() + ".json");
    if (!text) return R::failure(text.error());
    const std::string& bytes = text.value();
    auto doc = std::make_unique<nlohmann::json>(nlohmann::json::parse(bytes, nullptr, false));
    if (doc->is_discarded()) {
        // Parse again with exceptions on to get the position of the fault.
        try {
            auto again = nlohmann::json::parse(bytes);
            (void)again;
        } catch (const nlohmann::json::parse_error& e) {
            return R::failure(fmt::format("{}: not valid JSON: {}", file->string(), e.what()));
        }
        return R::failure(fmt::format("{}: not valid JSON", file->string()));
    }
    const nlohmann::json* raw = doc.get();
    jsonCache_.emplace(norm.value(), std::move(doc));
    return raw;
}

}  // namespace engine
