// The playtest bot on the real executable: it wins the first level of the first street and of
// the first hunt, a recorded run replays to the very same end, and a run leaves no profile behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TestSupport.h"

namespace {

using nlohmann::json;

/// The seed the fairness checks play: fixed, so that a change of balance shows here.
constexpr int kSeed = 1;
const std::string kSeedText = std::to_string(kSeed);

test::BinaryRun bot(const std::string& args) {
    return test::runBinary(NR_NIGHTRUN_BIN, "bot " + args, true);
}

std::string args(int map, int seed, const std::string& more = "") {
    return "--map " + std::to_string(map) + " --play 0 --seed " + std::to_string(seed) + " " + more;
}

/// The words of the first line of `text` that starts with `start`; none when there is none.
std::vector<std::string> line(const std::string& text, const std::string& start) {
    std::istringstream lines(text);
    for (std::string l; std::getline(lines, l);) {
        if (l.rfind(start, 0) != 0) continue;
        std::istringstream in(l);
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        return words;
    }
    return {};
}

/// How a run stands in a scene dump: "won", "caught", "death area", or "" while it goes on.
std::string ending(const std::string& dumpText) {
    const json dump = json::parse(dumpText, nullptr, false);
    if (dump.is_discarded()) return "no dump";
    auto shows = [&](const char* path) {
        const json* o = test::dumpObject(dump["objects"], path);
        return o && o->value("active", true);
    };
    if (shows("PopupWin/Panel")) return "won";
    if (shows("HudRun/Banner")) return "caught";
    if (shows("PopupLose/Panel")) return "death area";
    return "";
}

/// A capable bot wins the first level of `map` on `seed`, lasting the first 20 s.
void winsTheFirstLevel(int map, int seed) {
    const std::string seedText = std::to_string(seed);
    const auto r = bot(args(map, seed));
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const auto run = line(r.output, "run 1 seed " + seedText + " ");
    EXPECT_TRUE(run.size() == 7 && run[4] == "won" && run[6] == "s") << "map " << map << ": " << r.output;
    EXPECT_NE(r.output.find("figure bot_win_rate_" + std::to_string(map) + "_0 1.000 ratio\n"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("figure bot_survived_20s_" + std::to_string(map) + "_0 1.000 ratio\n"),
              std::string::npos)
        << r.output;
}

TEST(BotRun, WinsTheFirstLevelOfTheStreet) {
    winsTheFirstLevel(0, 2);
}

TEST(BotRun, WinsTheFirstLevelOfTheHunt) {
    winsTheFirstLevel(50, 2);
}

// Runs that stand until the clock runs out when the bot does not get going again: wedged in a
// doorway its map shows as open, or waiting on a monster it sees only over a wall for a clear
// shot that never comes.
TEST(BotRun, GetsPastWhatOnceHeldItForTheWholeRun) {
    winsTheFirstLevel(2, 11);
    winsTheFirstLevel(51, 18);
}

TEST(BotRun, ARecordedRunReplaysToTheSameEndOnTheSameFrame) {
    test::TempDir dir;
    for (const int map : {0, 50}) {
        const auto r = bot(args(map, kSeed, "--record " + (dir.path() / "runs").string()));
        ASSERT_EQ(r.exitCode, 0) << r.errors;
        const auto run = line(r.output, "run 1 seed " + kSeedText + " ");
        ASSERT_GE(run.size(), 7u) << r.output;
        // "caught", "death area" or "time out" after a loss.
        std::string result = run[4];
        if (result == "lost") {
            ASSERT_GE(run.size(), 8u) << r.output;
            result = run[7] + (run.size() > 8 ? " " + run[8] : "");
        }
        const auto recorded = line(r.output, "recorded ");
        ASSERT_EQ(recorded.size(), 2u) << r.output;
        const std::string script = recorded[1];

        // The header names the seed and how many frames the run took.
        std::ifstream in(script);
        std::stringstream read;
        read << in.rdbuf();
        const std::string text = read.str();
        const std::string seedAndFrames = "--seed " + kSeedText + " --frames ";
        const size_t at = text.find(seedAndFrames);
        ASSERT_NE(at, std::string::npos) << text;
        const int frames = std::atoi(text.c_str() + at + seedAndFrames.size());
        ASSERT_GT(frames, 10);
        if (result == "time out") continue;
        auto replay = [&](int n) {
            const auto run = test::runBinary(NR_NIGHTRUN_BIN,
                                             "--headless --map " + std::to_string(map) + " --play 0 --seed " +
                                                 kSeedText + " --frames " + std::to_string(n) +
                                                 " --dump-scene --input-script " + script + " --data-dir " +
                                                 (dir.path() / ("replay" + std::to_string(n))).string(),
                                             true);
            EXPECT_EQ(run.exitCode, 0) << run.errors;
            return ending(run.output);
        };
        EXPECT_EQ(replay(frames), result) << "map " << map;
        EXPECT_EQ(replay(frames - 1), "") << "map " << map << ": the replay ended early";
    }
}

TEST(BotRun, PlaysInAFreshProfileAndLeavesNoneBehind) {
    test::TempDir dir;
    const auto home = dir.path() / "home";
    const auto tmp = dir.path() / "tmp";
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(tmp);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("TMPDIR", tmp.c_str(), 1);
    const auto r = bot("--map 1 --play 3 --seed 2 --runs 2");
    unsetenv("XDG_DATA_HOME");
    unsetenv("TMPDIR");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_GE(line(r.output, "run 1 seed 2 ").size(), 7u) << r.output;
    EXPECT_GE(line(r.output, "run 2 seed 3 ").size(), 7u) << r.output;
    EXPECT_TRUE(std::filesystem::is_empty(home)) << "the player's own profile was touched";
    EXPECT_TRUE(std::filesystem::is_empty(tmp)) << "a run's profile was left behind";

    // Bad requests are refused with the reason.
    for (const char* bad : {"--map 99 --play 0", "--map 0 --play 10", "--map 0 --play 0 --profile expert"}) {
        const auto refused = bot(bad);
        EXPECT_NE(refused.exitCode, 0) << bad;
        EXPECT_FALSE(refused.errors.empty() && refused.output.empty()) << bad;
    }
}

}  // namespace
