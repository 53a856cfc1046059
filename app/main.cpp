/*
 * Program entry: declares the options, lets CLI11 parse them, then either returns a subcommand's
 * exit code or starts the game. The option values collect in one AppOptions object, which the
 * subcommands share by reference and runGame receives at the end. Checks that involve more than
 * one option, or whether an option was given, come after the parse.
 */
#include <SDL.h>  // on Android, turns main() into the SDL_main that SDL's activity calls
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "app/AppOptions.h"
#include "app/BotCommand.h"
#include "app/GameRunner.h"
#include "app/OptionChecks.h"
#include "app/PrefsCommand.h"
#include "app/SaveCommand.h"
#include "app/SdkCommand.h"
#include "app/SoundCommand.h"
#include "app/WindowFlags.h"

int main(int argc, char** argv) {
    CLI::App app{"nightrun: a first-person horror game"};
    app.set_version_flag("--version", "nightrun 0.1");
    AppOptions o;
    // Kept apart from the AppOptions fields, which are set below only when the option was really
    // given, so that "not given" differs from 0.
    long long frames = 0;
    double seconds = 0;
    app.add_flag("--headless", o.headless, "Run without a window or GL");
    auto* framesOpt = app.add_option("--frames", frames, "Stop after N frames");
    auto* secondsOpt = app.add_option("--seconds", seconds, "Stop after S seconds of frame time");
    app.add_option("--scene", o.scene, "Start in this scene")->capture_default_str();
    app.add_option("--data-dir", o.dataDir, "Where the settings store lives (default: the XDG data folder)");
    app.add_option("--resources", o.resources,
                   "The resource folder or packed .zip archive (default: the folder beside the executable)")
        ->check(CLI::ExistingPath);
    addSeedOption(app, "--seed", o.seed,
                  "Seed of the game's random numbers (default: from the clock, logged)");
    app.add_option("--map", o.run.map, "Start a run on this map id (with --play)");
    app.add_option("--play", o.run.play, "The difficulty level 0-9 of a --map run");
    app.add_flag("--wipe-profile", o.run.wipeProfile,
                 "Let the game scene's test mode wipe a profile that holds saved progress");
    app.add_flag("--dump-scene", o.dumpScene, "Print the live object tree as JSON after the run");
    app.add_flag("--measure-start", o.measureStart,
                 "Print 'figure start_to_menu_ms' once the menu is interactive (splash wait excluded)");
    app.add_option("--dump-navmesh", o.dumpNavMesh,
                   "Write the navigation mesh as Wavefront OBJ after the run");
    addWindowFlags(app, o.window);
    addSdkOptions(app, o.sdk);
    addUiOptions(app, o.ui);

    // Lets global options follow a subcommand, as in "nightrun events list --data-dir DIR". CLI11
    // subcommands inherit this setting when they are created, so it must come before the commands
    // are added.
    app.fallthrough();
    // Callbacks write their result here during the parse, so it starts at 0 for success.
    int commandExit = 0;
    addPrefsCommand(app, o.dataDir, commandExit);
    addSaveCommand(app, o.dataDir, commandExit);
    addSoundCommand(app, o, commandExit);
    addEventsCommand(app, o.dataDir, commandExit);
    addBotCommand(app, o, commandExit);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Help and version requests arrive here as well: CLI11 prints their text and gives 0 for
        // them, and an error code for a real parse error.
        return app.exit(e);
    }
    // The command has already done its work inside the parse, so the game must not start after it.
    if (!app.get_subcommands().empty()) return commandExit;
    // The negated comparison also refuses NaN, which "seconds < 0" would let through.
    if ((*framesOpt && frames < 0) || (*secondsOpt && !(seconds >= 0))) {
        std::cerr << "nightrun: --frames and --seconds take a number of at least 0\n";
        return 2;
    }
    if (o.headless && !o.window.screenshotPath.empty()) {
        std::cerr << "nightrun: --screenshot needs a window: it cannot be used with --headless\n";
        return 2;
    }
    // From here a given limit of 0 is a real value, not the absence of a limit.
    if (*framesOpt) o.frames = frames;
    if (*secondsOpt) o.seconds = seconds;
    return runGame(o);
}
