#pragma once
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}
namespace engine {
class World;
}

/// Command-line options of the interface: the tree dump and the screen size of headless runs.
struct UiToolOptions {
    bool dumpUi = false;
    /// "WIDTHxHEIGHT" in pixels; the window's size replaces it when there is a window.
    std::string screen = "1920x1080";
};

void addUiOptions(CLI::App& app, UiToolOptions& options);
/// Adds the tween, animation, view quality and interface subsystems to a world, before its first
/// scene loads (their asset kinds check scene data).
void installUiSubsystems(engine::World& world, const UiToolOptions& options);
/// Writes the interface tree as JSON: elements with their screen rectangles, texts and buttons.
void writeUiDump(engine::World& world, std::ostream& out);
