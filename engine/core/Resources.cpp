/*
 * Finds and reads resources below one root, which is a folder or an archive. A path is normalized,
 * tried with each extension in turn, and then read through reader_. The root, its reader, its
 * resolved location and the JSON cache belong together, so setRoot renews them all at once.
 */
#include "engine/core/Resources.h"

#include <fmt/format.h>

#include "engine/core/AssetReader.h"

#include "engine/core/JsonText.h"

namespace engine {

namespace fs = std::filesystem;

Resources::Resources(fs::path root) {
    setRoot(std::move(root));
}

void Resources::setRoot(fs::path root) {
    root_ = std::move(root);
    reader_ = root_.empty() ? nullptr : AssetReader::forRoot(root_);
    // A folder's links are checked against its real place; an archive holds no links.
    std::error_code ec;
    // Left empty for anything but a folder, which is how find tells the two kinds of root apart.
    canonicalRoot_ =
        !root_.empty() && fs::is_directory(root_, ec) ? fs::weakly_canonical(root_, ec) : fs::path{};
    // This frees the documents that loadJson handed out, so its pointers must not be kept across a
    // change of root.
    jsonCache_.clear();
}

// Reduces a path to one spelling: "a//./b/" becomes "a/b". Any ".." part is refused, even in
// "a/../b", which would stay inside.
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
    // The last part ends at path.size(), which puts start one past it and ends the loop.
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
    if (root_.empty() || !reader_)
        return R::failure(fmt::format("{}: there is no resource root", norm.value()));
    const bool folder = !canonicalRoot_.empty();
    // The order of the extensions matters, since the first one that exists wins.
    for (std::string_view ext : extensions) {
        const std::string name = norm.value() + std::string(ext);
        fs::path p = root_ / name;
        // In an archive the reader is asked by name; the path returned then serves as a label and
        // not as a file to open.
        if (!folder) {
            if (reader_->exists(name)) return p;
            continue;
        }
        std::error_code ec;
        if (!fs::is_regular_file(p, ec)) continue;
        // A link inside the root must not lead out of it either.
        const fs::path real = fs::weakly_canonical(p, ec);
        if (ec) return R::failure(fmt::format("{}: cannot be resolved: {}", p.string(), ec.message()));
        // Compares whole path components, so with the root /data the file /data2/x is refused,
        // where a plain text prefix would match. Reaching the root's end means that all its
        // components matched.
        auto [rootEnd, ignored] =
            std::mismatch(canonicalRoot_.begin(), canonicalRoot_.end(), real.begin(), real.end());
        if (rootEnd != canonicalRoot_.end())
            return R::failure(fmt::format("{}: refused, it leads out of the resource root (to {})",
                                          p.string(), real.string()));
        return p;
    }
    return R::failure(fmt::format("{}: no such resource under {}", norm.value(), root_.string()));
}

// Drops the reason for a failure; call find when it is needed.
std::optional<fs::path> Resources::locate(std::string_view path,
                                          std::initializer_list<std::string_view> extensions) const {
    auto found = find(path, extensions);
    if (!found) return std::nullopt;
    return found.value();
}

std::optional<std::string> Resources::loadText(std::string_view path) const {
    auto file = locate(path);
    if (!file) return std::nullopt;
    // Undoes the root_ / name join made in find, because the reader takes names relative to the
    // root with forward slashes.
    auto text = reader_->read(file->lexically_relative(root_).generic_string());
    if (!text) return std::nullopt;
    return std::move(text.value());
}

Result<const nlohmann::json*> Resources::loadJson(std::string_view path) {
    using R = Result<const nlohmann::json*>;
    // The normalized name is the cache key, so "ui//menu" and "ui/menu" share one document.
    auto norm = normalize(path);
    if (!norm) return R::failure(norm.error());
    // A hit reads nothing, so an edited file is not noticed until setRoot clears the cache.
    // Failures are not stored and are tried again on the next call.
    if (auto it = jsonCache_.find(norm.value()); it != jsonCache_.end()) return it->second.get();
    auto file = find(norm.value(), {".json"});
    if (!file) return R::failure(file.error());
    auto text = reader_->read(norm.value() + ".json");
    if (!text) return R::failure(text.error());
    auto parsed = parseJson(text.value(), file.value().string());
    if (!parsed) return R::failure(parsed.error());
    // Held by unique_ptr so that the document keeps its address when the cache grows, since
    // callers hold the raw pointer.
    auto doc = std::make_unique<nlohmann::json>(std::move(parsed.value()));
    const nlohmann::json* raw = doc.get();
    jsonCache_.emplace(norm.value(), std::move(doc));
    return raw;
}

}  // namespace engine
