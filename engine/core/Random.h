#pragma once
#include <cstdint>
#include <random>

namespace engine {

/// The game's random numbers; seeded from the command line so headless runs repeat exactly.
class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void seed(uint64_t s) { engine_.seed(s); }
    /// An integer in [min, maxExclusive); min when the range is empty.
    int range(int min, int maxExclusive);
    /// A float in [min, max].
    float range(float min, float max);
    float value01() { return range(0.0f, 1.0f); }
    uint64_t next() { return engine_(); }

private:
    std::mt19937_64 engine_;
};

}  // namespace engine
