// Start to an interactive menu, the splash's wait left out: each iteration launches the game
// headless on a fresh profile and reads the time it measures itself (process start to the
// splash's first frame, plus the frame that loads the menu and the menu's first frame).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/FigureReporter.h"

namespace {

std::vector<double> gStartMs;

/// The game's own figure, or a negative value when the run printed none.
double launchOnce() {
    char pattern[] = "/tmp/nightrun-bench-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) return -1.0;
    const std::string command = std::string(NR_NIGHTRUN_BIN) +
                                " --headless --seed 1 --measure-start --frames 300" + " --data-dir " + dir +
                                " 2>/dev/null";
    double ms = -1.0;
    if (FILE* out = popen(command.c_str(), "r")) {
        std::array<char, 512> line{};
        while (std::fgets(line.data(), line.size(), out))
            std::sscanf(line.data(), "figure start_to_menu_ms %lf ms", &ms);
        pclose(out);
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return ms;
}

void BM_StartToMenu(benchmark::State& state) {
    for (auto _ : state) {
        const double ms = launchOnce();
        if (ms < 0.0) {
            state.SkipWithError("the game printed no start figure");
            return;
        }
        gStartMs.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK(BM_StartToMenu)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::runAll(argc, argv);
    if (gStartMs.empty()) return 1;
    std::sort(gStartMs.begin(), gStartMs.end());
    bench::figure("start_to_menu_ms", gStartMs[gStartMs.size() / 2], "ms");
    return 0;
}
