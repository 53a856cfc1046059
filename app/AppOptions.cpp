#include "app/AppOptions.h"

std::filesystem::path defaultResourceRoot() {
#ifdef __ANDROID__
    // The package's assets hold the packed archive; SDL opens relative names from there.
    return "resources.zip";
#endif
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const auto dir = ec ? std::filesystem::current_path() : exe.parent_path();
    for (const auto& candidate : {dir / "resources", dir.parent_path() / "resources"})
        if (std::filesystem::is_directory(candidate, ec)) return candidate;
    return dir / "resources";
}
