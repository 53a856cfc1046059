#pragma once

namespace soundgen {

/// Amplitude and pitch curves as functions of time in seconds.
class Envelope {
public:
    /// Linear attack to 1, then exponential decay with time constant `decay`.
    static float perc(double t, double attack, double decay);
    /// Attack, decay to `sustain`, hold until `release` starts at `releaseAt`, all linear but the decay.
    static float adsr(double t, double attack, double decay, double sustain, double releaseAt,
                      double release);
    /// Exponential glide from `from` to `to` over `seconds` (held at `to` afterwards).
    static double glide(double t, double from, double to, double seconds);
    /// 0 before `start`, a raised-cosine rise to 1 over `rise`, 1 after.
    static float smoothStep(double t, double start, double rise);
};

}  // namespace soundgen
