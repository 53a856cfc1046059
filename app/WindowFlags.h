#pragma once
#include <CLI/CLI.hpp>

#include "engine/render/WindowSession.h"

/// The command-line options of a run in a window: --screenshot FILE, --at SECONDS,
/// --input-script FILE (headless runs play it too), --fullscreen, --size WxH, --no-vsync, --fps N.
void addWindowFlags(CLI::App& app, engine::WindowOptions& options);
