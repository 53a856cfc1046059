#pragma once
#include <cstdint>

namespace soundgen {

/// Seeded noise sources: white, pink (Paul Kellet's filter) and brown (leaky integrated white).
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}

    /// Uniform in [0, 1).
    float uniform();
    /// Uniform in [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    /// Uniform in [-1, 1).
    float white() { return 2.0f * uniform() - 1.0f; }
    float pink();
    float brown();

private:
    uint32_t state_;
    float b0_ = 0, b1_ = 0, b2_ = 0, b3_ = 0, b4_ = 0, b5_ = 0, b6_ = 0;
    float brown_ = 0;
};

}  // namespace soundgen
