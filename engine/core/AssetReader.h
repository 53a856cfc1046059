#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"

struct SDL_RWops;

namespace engine {

/// Reads the files shipped with the game from one root: a folder on desktop, or a packed zip
/// archive (the form an APK keeps its assets in). Paths are relative to the root and checked by
/// the resource rules (no "..", nothing absolute); in a folder no link may lead out of the root.
/// Nothing is listed: what a folder holds is known from its index file.
class AssetReader {
public:
    virtual ~AssetReader() = default;

    /// The reader for a root, opened once per process: a `.zip` file is read as an archive,
    /// anything else as a folder. A root that cannot be opened reads as empty.
    static std::shared_ptr<AssetReader> forRoot(const std::filesystem::path& root);

    /// Opens a file named by its full path (a root joined with a relative path). The reader of
    /// the longest root that holds it answers; outside every opened root the path is read as a
    /// plain file, which only tools and tests do.
    static Result<SDL_RWops*> openPath(const std::filesystem::path& file);
    static Result<std::string> readPath(const std::filesystem::path& file);
    static bool existsPath(const std::filesystem::path& file);

    const std::filesystem::path& root() const { return root_; }
    virtual bool exists(std::string_view path) const = 0;
    /// A stream over the file, closed by the caller with SDL_RWclose; the error names the file.
    virtual Result<SDL_RWops*> open(std::string_view path) const = 0;
    /// The whole file.
    Result<std::string> read(std::string_view path) const;

protected:
    explicit AssetReader(std::filesystem::path root) : root_(std::move(root)) {}

private:
    std::filesystem::path root_;
};

/// Every byte of `ops`, which is closed.
Result<std::string> readAllAndClose(SDL_RWops* ops, std::string_view name);

}  // namespace engine
