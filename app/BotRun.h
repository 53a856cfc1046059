#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "bot/BotProfile.h"

/// One run of the playtest bot.
struct BotRunOptions {
    int map = 0;
    int play = 0;
    std::uint64_t seed = 1;
    bot::BotProfile profile = *bot::BotProfile::named("capable");
    bool window = false;
    /// The profile folder; a fresh temporary one when empty.
    std::filesystem::path dataDir;
    std::filesystem::path resources;
    /// Where the run's input script is written; nowhere when empty.
    std::filesystem::path recordDir;
};

/// How a bot run ended.
struct BotRunResult {
    bool won = false;
    /// Game time at the end, seconds.
    double time = 0.0;
    /// "caught", "death area" or "time out" for a loss.
    std::string cause;
    /// Game time the danger began: the first hit on a monster (Chase) or the end of the intro
    /// (Hunter); none when it never did.
    std::optional<double> engagedAt;
    long long frames = 0;
    /// The input script written, when recorded.
    std::filesystem::path script;
    /// Set when the run could not be played.
    std::string error;
};

/// Game time after which a run counts as lost, seconds.
inline constexpr double kBotRunLimit = 600.0;

/// Whether the player lasted 20 s once the danger began (a win counts as lasting).
bool lasted20s(const BotRunResult& r);

/// Plays one run of the real game scene with the bot at the controls.
BotRunResult playBotRun(const BotRunOptions& options);

/// The run's line: "run 3 seed 3 won 84.20 s" or "run 4 seed 4 lost 12.40 s caught".
std::string botRunLine(int index, std::uint64_t seed, const BotRunResult& r);
