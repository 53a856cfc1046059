#pragma once
#include <benchmark/benchmark.h>

#include <map>
#include <string>

namespace bench {

/// Runs every registered benchmark with the console output, then returns the time per
/// iteration of each (in nanoseconds, by benchmark name) for the figure lines.
std::map<std::string, double> runAll(int argc, char** argv);

void figure(const std::string& name, double value, const std::string& unit);
void ratio(const std::string& name, double value);

}  // namespace bench
