/*
 * Covers the interface's part in a run from start to end. addUiOptions checks and stores the
 * screen size as text, installUiSubsystems parses it again and gives it to the interface system,
 * and writeUiDump prints the resulting tree as JSON.
 */
#include "app/UiTools.h"

#include <CLI/CLI.hpp>

#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/animation/Animations.h"
#include "engine/core/World.h"
#include "engine/render/ViewQuality.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiSystem.h"

namespace {

bool parseScreen(const std::string& text, engine::Vec2& out) {
    int w = 0, h = 0;
    char x = 0;
    std::istringstream in(text);
    // Extraction skips blanks before each field, so "800 x 600" passes, but a trailing blank fails
    // because the stream has not reached its end. The output is written only after these checks.
    if (!(in >> w >> x >> h) || x != 'x' || w <= 0 || h <= 0 || !in.eof()) return false;
    out = engine::Vec2(static_cast<float>(w), static_cast<float>(h));
    return true;
}

}  // namespace

void addUiOptions(CLI::App& app, UiToolOptions& options) {
    app.add_flag("--dump-ui", options.dumpUi,
                 "Print the interface tree (screen rectangles, texts, buttons) as JSON after the run");
    app.add_option("--screen", options.screen,
                   "Screen size WIDTHxHEIGHT that a headless interface lays out on")
        ->capture_default_str()
        ->check([](const std::string& s) {
            engine::Vec2 v;
            return parseScreen(s, v) ? std::string() : std::string("expected WIDTHxHEIGHT, e.g. 1920x1080");
        });
}

void installUiSubsystems(engine::World& world, const UiToolOptions& options) {
    // The returned references are dropped: the calls are made to have the subsystems in place.
    engine::Tweens::of(world);
    engine::Animations::of(world);
    // In place before any scene loads, for the scenes' setting appliers to fill.
    engine::ViewQuality::of(world);
    engine::Vec2 screen(1920.f, 1080.f);
    // The result can be ignored, because a failed parse leaves the 1920 by 1080 set above.
    parseScreen(options.screen, screen);
    engine::ui::UiSystem::of(world).setScreenSize(screen);
}

void writeUiDump(engine::World& world, std::ostream& out) {
    out << engine::ui::UiSystem::of(world).dump().dump(2) << "\n";
}
