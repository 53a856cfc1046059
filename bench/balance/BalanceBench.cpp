// The difficulty curve as a new player meets it: the playtest bot plays every map at levels 0, 4
// and 9, on the same seeds for every map, with both profiles, in parallel worker processes.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <fmt/format.h>

#include "bench/support/FigureReporter.h"
#include "game/saved/MapModels.h"

namespace {

constexpr int kLevels[] = {0, 4, 9};
constexpr const char* kProfiles[] = {"capable", "novice"};
constexpr int kFirstSeed = 1;
// Must stay a multiple of kSeedsPerTask, because a task always plays that many: 20 seeds make four
// tasks, starting at seeds 1, 6, 11 and 16.
constexpr int kSeeds = 20;
/// Seeds one worker process plays in a row.
constexpr int kSeedsPerTask = 5;
constexpr unsigned kMaxWorkers = 8;

struct Task {
    int map, level;
    std::string profile;
    int seed;
};

// Counts rather than shares, so that the results of several tasks can simply be added.
struct Tally {
    int runs = 0, wins = 0, lasted = 0;
};

using Key = std::tuple<int, int, std::string>;

/// Runs one worker: its run lines are tallied, anything else it prints is passed on on error.
bool play(const Task& t, const std::string& resources, Tally& tally, std::string& failure) {
    const std::string data = resources.empty() ? "" : fmt::format(" --resources '{}'", resources);
    // The quotes keep paths with spaces whole. Error output is merged into the pipe, so that a
    // failure message can show it.
    const std::string cmd =
        fmt::format("'{}'{} bot --map {} --play {} --profile {} --seed {} --runs {} 2>&1", NR_NIGHTRUN_BIN,
                    data, t.map, t.level, t.profile, t.seed, kSeedsPerTask);
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        failure = "cannot start " + cmd;
        return false;
    }
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // Waits for the worker and yields its exit status. Its output has been read to the end by now,
    // so the worker cannot be stuck on a full pipe.
    const int status = pclose(p);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        // Only lines that start with "run " are results; the rest stays in the collected output
        // for a failure message.
        if (line.rfind("run ", 0) != 0) continue;
        ++tally.runs;
        if (line.find(" won ") != std::string::npos) ++tally.wins;
    }
    // The lasting share comes from the figure line of the worker's own runs.
    const std::string key = fmt::format("figure bot_survived_20s_{}_{} ", t.map, t.level);
    // Turns the printed share back into a count: 0.6 of 5 runs gives 3, and rounding removes the
    // error of the printed decimals. It needs the final number of runs, so it comes after the
    // loop. Without the figure line the count stays 0.
    if (auto at = out.find(key); at != std::string::npos)
        tally.lasted = static_cast<int>(std::lround(std::atof(out.c_str() + at + key.size()) * tally.runs));
    // A clean exit is not enough: a worker that reports more or fewer runs than asked would skew
    // the shares.
    if (status != 0 || tally.runs != kSeedsPerTask) {
        failure = cmd + " failed:\n" + out.substr(0, 2000);
        return false;
    }
    return true;
}

}  // namespace

/// `bench_balance [RESOURCES]`: the game's data from another resource root, to compare two sets.
int main(int argc, char** argv) {
    const std::string resources = argc > 1 ? argv[1] : "";
    // Workers inherit the environment, so their OpenAL Soft uses the null driver and needs no
    // sound hardware. The last argument, 0, keeps a value that the user has already set. It is
    // done before the threads start, because changing the environment beside other threads is not
    // safe.
    setenv("ALSOFT_DRIVERS", "null", 0);
    std::vector<int> maps;
    for (const auto& c : MapModels::GetConfigChaseList()) maps.push_back(c.Id);
    for (const auto& c : MapModels::GetConfigHunterList()) maps.push_back(c.Id);

    // Each map gives 24 tasks: 3 levels, 2 profiles and 4 groups of seeds.
    std::vector<Task> tasks;
    for (int map : maps)
        for (int level : kLevels)
            for (const char* profile : kProfiles)
                for (int s = kFirstSeed; s < kFirstSeed + kSeeds; s += kSeedsPerTask)
                    tasks.push_back({map, level, profile, s});

    // hardware_concurrency may return 0 when the number is unknown, which becomes 1 here; 16
    // becomes 8.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxWorkers);
    std::map<Key, Tally> tallies;
    std::mutex lock;
    // The atomic increment hands each index to one thread only, so the task list itself needs no
    // lock.
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w)
        pool.emplace_back([&] {
            // The failure flag is tested before an index is taken: after a failure no new task
            // starts, while those already running finish.
            for (size_t i; !failed && (i = next++) < tasks.size();) {
                Tally t;
                std::string failure;
                const bool ok = play(tasks[i], resources, t, failure);
                // Taken only after the worker process has ended, so the runs stay parallel. It
                // guards the tallies and keeps failure messages from mixing.
                std::lock_guard<std::mutex> g(lock);
                if (!ok) {
                    std::fprintf(stderr, "%s\n", failure.c_str());
                    failed = true;
                }
                // The first access creates a zero tally; the four seed groups of one map, level
                // and profile then add up in it.
                Tally& sum = tallies[{tasks[i].map, tasks[i].level, tasks[i].profile}];
                sum.runs += t.runs;
                sum.wins += t.wins;
                sum.lasted += t.lasted;
            }
        });
    // After the joins no thread touches the tallies, so the code below reads them without the
    // lock.
    for (auto& t : pool) t.join();
    if (failed) return 1;

    std::printf("%-6s %-5s | %-22s | %-22s\n", "map", "level", "capable win / 20s", "novice win / 20s");
    for (int map : maps)
        for (int level : kLevels) {
            const Tally& c = tallies[{map, level, "capable"}];
            const Tally& n = tallies[{map, level, "novice"}];
            // Gives 0 instead of dividing by zero when there were no runs.
            auto share = [](int k, int of) { return of ? double(k) / of : 0.0; };
            std::printf("%-6d %-5d | %5.2f / %5.2f          | %5.2f / %5.2f\n", map, level,
                        share(c.wins, c.runs), share(c.lasted, c.runs), share(n.wins, n.runs),
                        share(n.lasted, n.runs));
        }
    for (int map : maps)
        for (int level : kLevels)
            for (const char* profile : kProfiles) {
                const Tally& t = tallies[{map, level, profile}];
                // The capable profile has no suffix: map 3 at level 4 gives "bot_win_rate_3_4" for
                // it and "bot_win_rate_3_4_novice" for the other.
                const std::string suffix =
                    std::string(profile) == "capable" ? "" : std::string("_") + profile;
                bench::figure(fmt::format("bot_win_rate_{}_{}{}", map, level, suffix),
                              t.runs ? double(t.wins) / t.runs : 0.0, "ratio");
                bench::figure(fmt::format("bot_survived_20s_{}_{}{}", map, level, suffix),
                              t.runs ? double(t.lasted) / t.runs : 0.0, "ratio");
            }
    return 0;
}
