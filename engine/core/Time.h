#pragma once
#include <cstdint>

namespace engine {

/// Frame time of a world. Scaled values stand still at time scale 0; unscaled ones never do.
struct Time {
    double time = 0.0;
    double unscaledTime = 0.0;
    double deltaTime = 0.0;
    double unscaledDeltaTime = 0.0;
    double timeScale = 1.0;
    double fixedDeltaTime = 0.02;
    /// A frame longer than this counts as this long (a hitch never becomes a huge step).
    double maximumDeltaTime = 0.2;
    int maxFixedStepsPerFrame = 10;
    double fixedTime = 0.0;
    uint64_t frameCount = 0;
    double fixedAccumulator = 0.0;
};

}  // namespace engine
