#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

/// The shared libraries an ELF file names in its dynamic section (DT_NEEDED), in order; nullopt
/// when the file is not a 64-bit little-endian ELF file or its dynamic section cannot be read.
std::optional<std::vector<std::string>> neededLibraries(const std::filesystem::path& elf);

/// Where the dynamic loader finds each library the executable loads, by the name it is needed as
/// (from `ldd`); empty when ldd cannot run.
std::map<std::string, std::filesystem::path> resolvedLibraries(const std::filesystem::path& executable);

}  // namespace bench
