#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/World.h"

namespace test {

/// A fresh folder under the system's temporary directory, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    /// Writes `text` to a file below the folder (creating folders) and returns its path.
    std::filesystem::path write(const std::string& relative, const std::string& text) const;

private:
    std::filesystem::path path_;
};

/// tests/data of the source tree.
std::filesystem::path dataDir();
/// The build's resource root (generated content and copied data).
std::filesystem::path resourceDir();
/// The interface font of the build's resources.
std::string fontPath();

/// What a run of the real executable printed (stdout and stderr together) and its exit code.
struct BinaryRun {
    int exitCode = -1;
    std::string output;
    std::string errors;  ///< standard error, when asked for apart
};
/// Runs `binary` with `args` (a shell-quoted argument text) and waits for it. With `apart`,
/// standard error goes to `errors` and `output` holds standard output alone (a JSON dump, say).
BinaryRun runBinary(const std::string& binary, const std::string& args, bool apart = false);
/// The same with one argument per entry, each passed to the program exactly as it stands.
BinaryRun runBinary(const std::string& binary, const std::vector<std::string>& args, bool apart = false);

/// A run of the game executable `binary` (or a command that ends with it) that repeats exactly:
/// `--seed 1` goes first, unless `args` give a seed of their own. Otherwise as `runBinary`.
BinaryRun runGame(const std::string& binary, const std::string& args, bool apart = false);
BinaryRun runGame(const std::string& binary, std::vector<std::string> args, bool apart = false);

/// The object at a "Root/Child/..." path among the objects of a scene dump (World::dump's
/// "objects"), or null when there is none.
const nlohmann::json* dumpObject(const nlohmann::json& objects, const std::string& path);

/// The object at a "Root/Child/..." path of a live world, shown or not, under a root that is not
/// being destroyed; null when there is none.
engine::GameObject* objectAt(const engine::World& world, const std::string& path);

/// Steps `n` frames of `dt` seconds.
void runFrames(engine::World& world, int n, double dt = 1.0 / 60.0);

}  // namespace test
