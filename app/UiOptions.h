#pragma once
#include <string>

#include "engine/core/Math.h"

namespace CLI {
class App;
}

/// Command-line options of the interface: the tree dump and the screen size of headless runs.
struct UiToolOptions {
    bool dumpUi = false;
    /// "WIDTHxHEIGHT" in pixels; the window's size replaces it when there is a window.
    std::string screen = "1920x1080";
};

void addUiOptions(CLI::App& app, UiToolOptions& options);
/// Reads "WIDTHxHEIGHT" (both positive, nothing after) into `out`; false leaves `out` as it was.
bool parseScreen(const std::string& text, engine::Vec2& out);
