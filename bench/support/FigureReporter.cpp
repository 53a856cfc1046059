/*
 * Runs the registered benchmarks through a console reporter that also keeps a map from benchmark
 * name to real time in nanoseconds, which the caller gets once the run is over. The two print
 * helpers write one line per value to standard output, with three decimals.
 */
#include "bench/support/FigureReporter.h"

#include <cstdio>

namespace bench {
namespace {

// Without colour: its escape codes would start the first figure line, which grep then misses.
class Collecting : public benchmark::ConsoleReporter {
public:
    Collecting() : ConsoleReporter(OO_Tabular) {}
    std::map<std::string, double> ns;
    void ReportRuns(const std::vector<Run>& runs) override {
        // Aggregate results and runs without iterations stay out of the map, and a name reported
        // twice keeps its last time. Adjusted time is in the run's own unit, so 2.5 microseconds
        // is stored as 2500.
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration && r.iterations > 0)
                ns[r.benchmark_name()] = r.GetAdjustedRealTime() * multiplier(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }

private:
    static double multiplier(benchmark::TimeUnit u) {
        switch (u) {
            case benchmark::kNanosecond:
                return 1.0;
            case benchmark::kMicrosecond:
                return 1e3;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kSecond:
                return 1e9;
        }
        return 1.0;
    }
};

}  // namespace

std::map<std::string, double> runAll(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Collecting reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.ns;
}

void figure(const std::string& name, double value, const std::string& unit) {
    std::printf("figure %s %.3f %s\n", name.c_str(), value, unit.c_str());
}

void ratio(const std::string& name, double value) {
    std::printf("ratio %s %.3f\n", name.c_str(), value);
}

}  // namespace bench
