#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace engine {

class AssetReader;

/// Files shipped with the game, found by resource path: "/" between folders, no extension,
/// relative to one root (a folder, or a zip archive as AssetReader reads it). A path can never
/// leave the root.
class Resources {
public:
    explicit Resources(std::filesystem::path root = {});

    const std::filesystem::path& root() const { return root_; }
    void setRoot(std::filesystem::path root);

    /// The checked form of a resource path, or why it is refused ("..", absolute, backslash...).
    static Result<std::string> normalize(std::string_view path);

    /// The file for a path, trying the extensions in order ("" means the path as it is), or why
    /// there is none: a refused path, a link that leads out of the root, or no such file.
    Result<std::filesystem::path> find(std::string_view path,
                                       std::initializer_list<std::string_view> extensions = {".json", ".txt",
                                                                                             ""}) const;
    /// The file for a path, trying the extensions in order ("" means the path as it is).
    std::optional<std::filesystem::path> locate(std::string_view path,
                                                std::initializer_list<std::string_view> extensions = {
                                                    ".json", ".txt", ""}) const;
    bool exists(std::string_view path) const { return locate(path).has_value(); }
    /// The whole text of a resource (.txt, .json or no extension); none when there is none.
    std::optional<std::string> loadText(std::string_view path) const;
    /// A parsed JSON resource (.json), kept after the first load; the error names the file.
    Result<const nlohmann::json*> loadJson(std::string_view path);
    void clearCache() { jsonCache_.clear(); }

private:
    std::filesystem::path root_;
    std::shared_ptr<AssetReader> reader_;
    std::filesystem::path canonicalRoot_;
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> jsonCache_;
};

}  // namespace engine
