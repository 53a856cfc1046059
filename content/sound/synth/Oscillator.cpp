/*
 * Produces periodic waveforms one sample at a time from a phase measured in cycles. next reads the
 * shape at the current phase and then advances it, with polyBlep rounding off the jumps of the saw
 * and square.
 */
#include "content/sound/synth/Oscillator.h"

#include <cmath>
#include <numbers>

#include "content/sound/synth/Signal.h"

namespace soundgen {

namespace {

// Smooths the step of a discontinuity at phase 0 over one sample either side.
double polyBlep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

}  // namespace

float Oscillator::next(double hz) {
    const double dt = std::fabs(hz) / kRate;
    double out = 0.0;
    switch (shape_) {
        case Shape::Sine:
            out = std::sin(2.0 * std::numbers::pi * phase_);
            break;
        case Shape::Saw:
            // At phase 0 the raw value -1 less a correction of -1 gives 0, the middle of the jump.
            out = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
            break;
        case Shape::Square: {
            out = phase_ < 0.5 ? 1.0 : -1.0;
            out += polyBlep(phase_, dt);
            // The square also falls at half a cycle, so the phase is shifted to bring that edge to
            // 0.
            out -= polyBlep(std::fmod(phase_ + 0.5, 1.0), dt);
            break;
        }
        case Shape::Triangle:
            out = 4.0 * std::fabs(phase_ - 0.5) - 1.0;
            break;
    }
    phase_ += dt;
    // Wrapping into [0, 1) keeps the range polyBlep expects.
    phase_ -= std::floor(phase_);
    return float(out);
}

}  // namespace soundgen
