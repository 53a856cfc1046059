/*
 * Adds the bot subcommand, which plays a series of runs and prints a line per run and two closing
 * ratios. The command-line parser fills a BotArgs; the callback resolves the resource folder and
 * hands both to playRuns, which checks profile and map before the first run and calls playBotRun
 * once per seed. The outcome reaches the caller through exitCode.
 */
#include "app/BotCommand.h"

#include <cstdio>
#include <iostream>
#include <memory>

#include <fmt/format.h>

#include "app/BotRun.h"
#include "app/RunStart.h"

namespace {

struct BotArgs {
    int map = 0;
    int play = 0;
    int runs = 1;
    std::uint64_t seed = 1;
    std::string profile = "capable";
    bool window = false;
    std::filesystem::path dataDir;
    std::filesystem::path recordDir;
};

// Returns 2 for a bad profile or direct run, 1 when a run reports an error, and 0 once all runs
// are played, lost ones included.
int playRuns(const BotArgs& a, const std::filesystem::path& resources) {
    const auto profile = bot::BotProfile::named(a.profile);
    if (!profile) {
        std::cerr << "nightrun: --profile is capable or novice\n";
        return 2;
    }
    if (auto bad = prepareDirectRun(DirectRun{a.map, a.play, false})) {
        std::cerr << "nightrun: " << *bad << "\n";
        return 2;
    }
    int wins = 0, lasted = 0;
    for (int i = 0; i < a.runs; ++i) {
        BotRunOptions o;
        o.map = a.map;
        o.play = a.play;
        // With --seed 10 the runs use 10, 11, 12 and so on, so a single run can be repeated by its
        // own seed.
        o.seed = a.seed + static_cast<std::uint64_t>(i);
        o.profile = *profile;
        o.window = a.window;
        o.dataDir = a.dataDir;
        o.resources = resources;
        o.recordDir = a.recordDir;
        const BotRunResult r = playBotRun(o);
        if (!r.error.empty()) {
            std::cerr << "nightrun: " << r.error << "\n";
            // Ends the series without the ratio lines, which would cover just part of the runs.
            return 1;
        }
        wins += r.won ? 1 : 0;
        lasted += lasted20s(r) ? 1 : 0;
        std::printf("%s\n", botRunLine(i + 1, o.seed, r).c_str());
        if (!r.script.empty()) std::printf("recorded %s\n", r.script.string().c_str());
        std::fflush(stdout);
    }
    // A double, so 3 wins in 4 runs give 0.750 and not an integer 0; the PositiveNumber check on
    // --runs keeps it above zero.
    const double n = a.runs;
    std::printf("figure bot_win_rate_%d_%d %.3f ratio\n", a.map, a.play, wins / n);
    std::printf("figure bot_survived_20s_%d_%d %.3f ratio\n", a.map, a.play, lasted / n);
    return 0;
}

}  // namespace

void addBotCommand(CLI::App& app, const AppOptions& options, int& exitCode) {
    // Shared with the callback, because the parser writes into it after this function has
    // returned.
    auto args = std::make_shared<BotArgs>();
    CLI::App* cmd = app.add_subcommand(
        "bot", "The playtest bot plays runs of a map through the player's controls and reports them");
    cmd->add_option("--map", args->map, "The map id")->required();
    cmd->add_option("--play", args->play, "The difficulty level 0-9")->required();
    cmd->add_option("--runs", args->runs, "How many runs; run i plays seed S + i - 1")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    cmd->add_option("--seed", args->seed, "The seed of the first run")->capture_default_str();
    cmd->add_option("--profile", args->profile, "capable or novice")
        ->check(CLI::IsMember({"capable", "novice"}))
        ->capture_default_str();
    cmd->add_flag("--window", args->window, "Play in a window instead of headless");
    cmd->add_option("--data-dir", args->dataDir,
                    "The profile folder to play in (default: a fresh temporary one per run)");
    cmd->add_option("--record", args->recordDir,
                    "Write each run's input script (frame steps) into this folder for replaying");
    cmd->callback([&options, &exitCode, args] {
        // Read when the callback runs; options and exitCode are captured by reference and must
        // live until parsing is done.
        const auto resources = options.resources.empty() ? defaultResourceRoot() : options.resources;
        exitCode = playRuns(*args, resources);
    });
}
