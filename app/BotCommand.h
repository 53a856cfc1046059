#pragma once
#include <CLI/CLI.hpp>

#include "app/AppOptions.h"

/// `nightrun bot --map ID --play LEVEL ...`: the playtest bot plays runs and reports them.
void addBotCommand(CLI::App& app, const AppOptions& options, int& exitCode);
