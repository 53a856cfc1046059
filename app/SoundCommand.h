#pragma once
#include <CLI/CLI.hpp>

#include "app/AppOptions.h"

/// `nightrun sound render NAME FILE.wav [--seconds S]`. `options` is read when the command runs
/// (its resource root is filled by the global option).
void addSoundCommand(CLI::App& app, const AppOptions& options, int& exitCode);
