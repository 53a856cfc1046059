/*
 * Stateless curves that map a time in seconds to a level or a frequency.
 */
#include "content/sound/synth/Envelope.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace soundgen {

float Envelope::perc(double t, double attack, double decay) {
    if (t < 0.0) return 0.0f;
    if (t < attack) return float(t / attack);
    return float(std::exp(-(t - attack) / decay));
}

float Envelope::adsr(double t, double attack, double decay, double sustain, double releaseAt,
                     double release) {
    if (t < 0.0) return 0.0f;
    double level;
    if (t < attack) {
        level = t / attack;
    } else {
        level = sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
    }
    // Release scales whatever level the curve has at t, so a release that begins during the attack
    // causes no jump.
    if (t > releaseAt) level *= std::max(0.0, 1.0 - (t - releaseAt) / release);
    return float(level);
}

double Envelope::glide(double t, double from, double to, double seconds) {
    const double k = std::clamp(t / seconds, 0.0, 1.0);
    // Equal times give equal frequency ratios: from 200 to 50, the midpoint is 200 * 0.25^0.5 =
    // 100. Both ends must be non-zero and of the same sign.
    return from * std::pow(to / from, k);
}

float Envelope::smoothStep(double t, double start, double rise) {
    if (t <= start) return 0.0f;
    if (t >= start + rise) return 1.0f;
    return float(0.5 - 0.5 * std::cos((t - start) / rise * std::numbers::pi));
}

}  // namespace soundgen
