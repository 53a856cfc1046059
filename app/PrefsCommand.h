#pragma once
#include <CLI/CLI.hpp>
#include <filesystem>

/// `nightrun prefs list|get KEY|set KEY VALUE|delete KEY|clear` on the settings store.
/// `dataDir` is read when the command runs (it is filled by the global option).
void addPrefsCommand(CLI::App& app, const std::filesystem::path& dataDir, int& exitCode);
