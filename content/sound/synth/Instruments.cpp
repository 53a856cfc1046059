/*
 * Builds short mono sounds from sines and filtered noise. pluck and chime only choose partials and
 * leave the synthesis to additive, while ping rings a bank of band-pass filters and thump sweeps a
 * single sine. These generators all finish with a fade-out of 50 ms, or a quarter of the sound if
 * that is shorter.
 */
#include "content/sound/synth/Instruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "content/sound/synth/Biquad.h"
#include "content/sound/synth/Envelope.h"
#include "content/sound/synth/Noise.h"

namespace soundgen {

Signal Instruments::additive(double hz, double seconds, std::span<const Partial> partials, double attack) {
    Signal out(1, seconds);
    for (const Partial& p : partials) {
        const double f = hz * p.ratio;
        // Partials from 19845 Hz up are dropped, as those beyond half the sample rate would fold
        // back as false lower tones.
        if (f >= kRate * 0.45) continue;
        const double w = 2.0 * std::numbers::pi * f / kRate;
        for (size_t i = 0; i < out.frames(); ++i) {
            const double t = double(i) / kRate;
            out.at(i, 0) += p.amp * Envelope::perc(t, attack, p.decay) * float(std::sin(w * double(i)));
        }
    }
    out.fadeOut(std::min(0.05, seconds / 4));
    return out;
}

Signal Instruments::pluck(double hz, double seconds, float brightness, double decay) {
    std::vector<Partial> partials;
    for (int n = 1; n <= 12; ++n) {
        const double stretch = 1.0 + 0.0004 * n * n;  // a real string's slight inharmonicity
        // Partial 12 has the ratio 12 * 1.0576 = 12.69 and the decay divided by 7.6. At brightness
        // 0 only the fundamental sounds, because pow(0, 0) is 1.
        partials.push_back(
            {n * stretch, float(std::pow(brightness, n - 1) / n), decay / (1.0 + 0.6 * (n - 1))});
    }
    return additive(hz, seconds, partials, 0.003);
}

Signal Instruments::chime(double hz, double seconds, double decay) {
    const Partial partials[] = {
        {1.0, 1.0f, decay},         {2.0, 0.45f, decay * 0.7},   {2.76, 0.35f, decay * 0.5},
        {4.07, 0.2f, decay * 0.35}, {5.40, 0.12f, decay * 0.25}, {8.93, 0.06f, decay * 0.15},
    };
    return additive(hz, seconds, partials, 0.0015);
}

Signal Instruments::ping(std::span<const double> modes, double seconds, double decay, uint32_t seed) {
    Signal out(1, seconds);
    Noise noise(seed);
    std::vector<Biquad> filters;
    for (double m : modes) filters.emplace_back(Biquad::Type::BandPass, m, 60.0);
    for (size_t i = 0; i < out.frames(); ++i) {
        const double t = double(i) / kRate;
        // The burst lasts 1.5 ms and ramps up over the first 0.3 ms to soften its start; after
        // that the filters ring on with zero input.
        const float excite = t < 0.0015 ? noise.white() * float(std::min(1.0, t / 0.0003)) : 0.0f;
        float v = 0.0f;
        // Later modes are weighted 1, 1/2, 1/3 and so on, so the order of the given frequencies
        // sets their loudness.
        for (size_t k = 0; k < filters.size(); ++k) v += filters[k].process(excite) / float(k + 1);
        out.at(i, 0) = v * float(std::exp(-t / decay)) * 40.0f;
    }
    out.fadeOut(std::min(0.05, seconds / 4));
    return out;
}

Signal Instruments::thump(double fromHz, double toHz, double glide, double decay, double seconds) {
    Signal out(1, seconds);
    double phase = 0.0;
    for (size_t i = 0; i < out.frames(); ++i) {
        const double t = double(i) / kRate;
        // Phase is summed frame by frame because the frequency changes; multiplying the current
        // frequency by t would apply each change to all the time already elapsed.
        phase += Envelope::glide(t, fromHz, toHz, glide) / kRate;
        out.at(i, 0) = Envelope::perc(t, 0.001, decay) * float(std::sin(2.0 * std::numbers::pi * phase));
    }
    out.fadeOut(std::min(0.05, seconds / 4));
    return out;
}

double Instruments::note(double midi) {
    // Twelve notes double the frequency: 81 gives 880 Hz and 60 about 261.6 Hz.
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

}  // namespace soundgen
