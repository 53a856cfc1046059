#pragma once
#include <cstdint>
#include <span>

#include "content/sound/synth/Signal.h"

namespace soundgen {

/// Mono building blocks the clip recipes share. Each fades to silence at its end, so that a block
/// placed in a mix never stops with a click.
class Instruments {
public:
    struct Partial {
        double ratio;  // frequency as a multiple of the fundamental
        float amp;
        double decay;  // exponential time constant, seconds
    };

    /// A sum of decaying sine partials (bells, chimes, plucks) with a short linear attack.
    static Signal additive(double hz, double seconds, std::span<const Partial> partials,
                           double attack = 0.002);
    /// A plucked string: harmonics that fall off with `brightness` (0..1) and die faster the higher they are.
    static Signal pluck(double hz, double seconds, float brightness, double decay);
    /// A bright bell of inharmonic partials.
    static Signal chime(double hz, double seconds, double decay);
    /// A struck metal object: noise into narrow resonances at the given frequencies.
    static Signal ping(std::span<const double> modes, double seconds, double decay, uint32_t seed);
    /// A kick-like thump: a sine gliding from `fromHz` to `toHz` with an exponential decay.
    static Signal thump(double fromHz, double toHz, double glide, double decay, double seconds);
    /// Equal-tempered pitch: MIDI note 69 is 440 Hz.
    static double note(double midi);
};

}  // namespace soundgen
