#include "engine/core/Resources.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

#include "engine/core/JsonText.h"

namespace engine {

namespace fs = std::filesystem;

Resources::Resources(fs::path root) {
    setRoot(std::move(root));
}

void Resources::setRoot(fs::path root) {
    root_ = std::move(root);
    std::error_code ec;
    canonicalRoot_ = root_.empty() ? fs::path{} : fs::weakly_canonical(root_, ec);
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

Result<fs::path> Resources::find(std::string_view path,
                                 std::initializer_list<std::string_view> extensions) const {
    using R = Result<fs::path>;
    auto norm = normalize(path);
    if (!norm) return R::failure(norm.error());
    if (root_.empty()) return R::failure(fmt::format("{}: there is no resource root", norm.value()));
    for (std::string_view ext : extensions) {
        fs::path p = root_ / (norm.value() + std::string(ext));
        std::error_code ec;
        if (!fs::is_regular_file(p, ec)) continue;
        // A link inside the root must not lead out of it either.
        const fs::path real = fs::weakly_canonical(p, ec);
        if (ec) return R::failure(fmt::format("{}: cannot be resolved: {}", p.string(), ec.message()));
        auto [rootEnd, ignored] =
            std::mismatch(canonicalRoot_.begin(), canonicalRoot_.end(), real.begin(), real.end());
        if (rootEnd != canonicalRoot_.end())
            return R::failure(fmt::format("{}: refused, it leads out of the resource root (to {})",
                                          p.string(), real.string()));
        return p;
    }
    return R::failure(fmt::format("{}: no such resource under {}", norm.value(), root_.string()));
}

std::optional<fs::path> Resources::locate(std::string_view path,
                                          std::initializer_list<std::string_view> extensions) const {
    auto found = find(path, extensions);
    if (!found) return std::nullopt;
    return found.value();
}

std::optional<std::string> Resources::loadText(std::string_view path) const {
    auto file = locate(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Result<const nlohmann::json*> Resources::loadJson(std::string_view path) {
    using R = Result<const nlohmann::json*>;
    auto norm = normalize(path);
    if (!norm) return R::failure(norm.error());
    if (auto it = jsonCache_.find(norm.value()); it != jsonCache_.end()) return it->second.get();
    auto file = find(norm.value(), {".json"});
    if (!file) return R::failure(file.error());
    std::ifstream in(file.value(), std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    auto parsed = parseJson(ss.str(), file.value().string());
    if (!parsed) return R::failure(parsed.error());
    auto doc = std::make_unique<nlohmann::json>(std::move(parsed.value()));
    const nlohmann::json* raw = doc.get();
    jsonCache_.emplace(norm.value(), std::move(doc));
    return raw;
}

}  // namespace engine
