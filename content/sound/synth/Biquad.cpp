/*
 * Computes second-order filter coefficients and runs samples through them. set derives the
 * coefficients from the filter type and leaves the delay state z1_ and z2_ alone, so a sweep
 * continues from the current signal.
 */
#include "content/sound/synth/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/sound/synth/Signal.h"

namespace soundgen {

void Biquad::set(double hz, double q, double gainDb) {
    // The range is 10 to 19845 Hz, which keeps w0 below pi and its sine above zero.
    hz = std::clamp(hz, 10.0, kRate * 0.45);
    const double w0 = 2.0 * std::numbers::pi * hz / kRate;
    const double cosw = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * std::max(q, 0.05));
    double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    switch (type_) {
        case Type::LowPass:
            b0 = (1 - cosw) / 2, b1 = 1 - cosw, b2 = (1 - cosw) / 2;
            a0 = 1 + alpha, a1 = -2 * cosw, a2 = 1 - alpha;
            break;
        case Type::HighPass:
            b0 = (1 + cosw) / 2, b1 = -(1 + cosw), b2 = (1 + cosw) / 2;
            a0 = 1 + alpha, a1 = -2 * cosw, a2 = 1 - alpha;
            break;
        case Type::BandPass:
            b0 = alpha, b1 = 0, b2 = -alpha;
            a0 = 1 + alpha, a1 = -2 * cosw, a2 = 1 - alpha;
            break;
        case Type::Peak: {
            // The gain at the centre is a squared, hence 40 and not 20: 12 dB gives a of about 2
            // and a gain of about 4.
            const double a = std::pow(10.0, gainDb / 40.0);
            b0 = 1 + alpha * a, b1 = -2 * cosw, b2 = 1 - alpha * a;
            a0 = 1 + alpha / a, a1 = -2 * cosw, a2 = 1 - alpha / a;
            break;
        }
    }
    // Dividing by a0 here spares process a division per sample.
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

float Biquad::process(float x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return float(y);
}

}  // namespace soundgen
