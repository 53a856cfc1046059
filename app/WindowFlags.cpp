/*
 * Maps the window options onto engine::WindowOptions, whose platform part takes the size, vsync
 * and frame rate. The options write straight into the caller's object or through lambdas that
 * refer to it, so the object must outlive the parse.
 */
#include "app/WindowFlags.h"

#include <cstdio>

#include "app/OptionChecks.h"

void addWindowFlags(CLI::App& app, engine::WindowOptions& o) {
    app.add_option("--screenshot", o.screenshotPath, "Write a PNG of the frame at --at seconds, then exit");
    app.add_option("--at", o.screenshotAt, "Seconds of real time before the screenshot")
        ->check(FiniteBetween(0.0, 86400.0))
        ->capture_default_str();
    app.add_option("--input-script", o.inputScript, "Play key, pointer and axis steps from a file")
        ->check(CLI::ExistingFile);
    app.add_flag("--fullscreen", o.platform.fullscreen, "Open the window full screen (F11 toggles)");
    // A function option, because one text fills two fields. The default text at the end is only
    // for the help and sets neither field.
    app.add_option_function<std::string>(
           "--size",
           [&o](const std::string& s) {
               int w = 0, h = 0;
               // Both numbers must be read: "1280x" yields one and is refused. The fields are
               // assigned only after this check, so a bad size leaves them alone.
               if (std::sscanf(s.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0)
                   throw CLI::ValidationError("--size", "expected WIDTHxHEIGHT, such as 1280x720");
               o.platform.width = w;
               o.platform.height = h;
           },
           "Window size in pixels, WIDTHxHEIGHT")
        ->default_str("1280x720");
    // A plain flag would set its field to true; this one has to clear it.
    app.add_flag_function(
        "--no-vsync", [&o](std::int64_t) { o.platform.vsync = false; }, "Do not wait for vsync");
    app.add_option("--fps", o.platform.targetFrameRate, "Target frame rate (0: unpaced)")
        ->check(CLI::Range(0, 1000))
        ->capture_default_str();
    app.add_flag("--fixed-step", o.fixedStep,
                 "Advance every frame by one target frame time, however long it took (reproducible runs)");
}
