#pragma once
#include <CLI/CLI.hpp>
#include <filesystem>

/// `nightrun save show|export FILE|import FILE` on the saved record of the settings store.
/// `dataDir` is read when the command runs (it is filled by the global option).
void addSaveCommand(CLI::App& app, const std::filesystem::path& dataDir, int& exitCode);
