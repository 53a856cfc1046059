/*
 * Declares the interface options and checks the screen size during the parse with parseScreen, so
 * a malformed size is rejected as a command-line error.
 */
#include "app/UiOptions.h"

#include <CLI/CLI.hpp>

#include <sstream>

bool parseScreen(const std::string& text, engine::Vec2& out) {
    int w = 0, h = 0;
    char x = 0;
    std::istringstream in(text);
    // Reading the last number must reach the end of the text, so "1920x1080" passes and
    // "1920x1080px" does not.
    if (!(in >> w >> x >> h) || x != 'x' || w <= 0 || h <= 0 || !in.eof()) return false;
    out = engine::Vec2(static_cast<float>(w), static_cast<float>(h));
    return true;
}

void addUiOptions(CLI::App& app, UiToolOptions& options) {
    app.add_flag("--dump-ui", options.dumpUi,
                 "Print the interface tree (screen rectangles, texts, buttons) as JSON after the run");
    app.add_option("--screen", options.screen,
                   "Screen size WIDTHxHEIGHT that a headless interface lays out on")
        ->capture_default_str()
        ->check([](const std::string& s) {
            // Only the verdict matters here, so the parsed size is dropped; CLI11 takes an empty
            // string as valid.
            engine::Vec2 v;
            return parseScreen(s, v) ? std::string() : std::string("expected WIDTHxHEIGHT, e.g. 1920x1080");
        });
}
