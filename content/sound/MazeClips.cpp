// The hedge maze's sounds: the wind in its hedges as a looping bed, and the crawler's breathing
// and scuttling, a loop that a monster carries with it so it is heard around the next corner.
#include <cmath>
#include <numbers>

#include "content/sound/ClipRecipes.h"
#include "content/sound/synth/Biquad.h"
#include "content/sound/synth/Envelope.h"
#include "content/sound/synth/Noise.h"
#include "content/sound/synth/Oscillator.h"
#include "content/sound/synth/Reverb.h"

namespace soundgen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// A creak of old wood or a gate hinge far off: a slow stick-slip buzz through a narrow resonance.
Signal creak(double seconds, double fromHz, double toHz, double resonance, uint32_t seed) {
    Signal out(1, seconds);
    Noise noise(seed);
    Oscillator rub(Oscillator::Shape::Saw);
    Biquad body(Biquad::Type::BandPass, resonance, 6.0), body2(Biquad::Type::BandPass, resonance * 2.3, 8.0);
    Biquad far(Biquad::Type::LowPass, 1400.0, 0.7);
    for (size_t i = 0; i < out.frames(); ++i) {
        const double t = double(i) / kRate;
        // The rubbing catches and slips: its rate wanders around the glide.
        const double hz = Envelope::glide(t, fromHz, toHz, seconds) * (1.0 + 0.25 * noise.white());
        const float s = rub.next(hz) + 0.2f * noise.white();
        const float env = Envelope::adsr(t, seconds * 0.25, 0.2, 0.7, seconds * 0.7, seconds * 0.3);
        out.at(i, 0) = far.process(body.process(s) + 0.5f * body2.process(s)) * env;
    }
    return out;
}

}  // namespace

Signal makeMazeAmbience() {
    // Every gust and creak repeats with the loop; the audio after it is folded into its start.
    constexpr double loop = 24.0, warmUp = 4.0, crossfade = 2.0;
    constexpr double total = warmUp + loop + crossfade;
    Signal mix(2, total);
    for (int ch = 0; ch < 2; ++ch) {
        Noise n(1102 + uint32_t(ch));
        Biquad howl(Biquad::Type::BandPass, 300.0, 1.2), rustleHigh(Biquad::Type::HighPass, 2600.0, 0.7);
        Biquad rustleBand(Biquad::Type::BandPass, 5200.0, 1.0), rumble(Biquad::Type::LowPass, 120.0, 0.7);
        Biquad flutter(Biquad::Type::LowPass, 14.0, 0.7);
        const double side = ch == 0 ? 0.0 : 1.7;
        for (size_t i = 0; i < mix.frames(); ++i) {
            const double t = double(i) / kRate;
            const double w = kTwoPi * t / loop;
            // Gusts: a few broad swells per loop, the two sides a little apart.
            const double gust = 0.45 + 0.3 * std::sin(3 * w + side) + 0.2 * std::sin(5 * w + 1.3 + side) +
                                0.15 * std::sin(w + 0.4);
            const double g = std::max(0.05, gust);
            if (i % 32 == 0) howl.set(220.0 + 260.0 * g, 1.4);
            const float air = howl.process(n.pink()) * float(2.5 * g * g);
            const float low = rumble.process(n.brown()) * 0.06f;
            // Leaves shiver in the hedges when the gusts pass.
            const float shiver = std::max(0.0f, flutter.process(n.white()) * 6.0f + 0.2f);
            const float leaves =
                rustleBand.process(rustleHigh.process(n.white())) * shiver * float(g * g) * 0.35f;
            mix.at(i, ch) = air + low + leaves;
        }
    }
    // Far creaks at fixed places in the loop, panned to either side, repeated into the warm-up.
    const struct {
        double at, seconds, from, to, res;
        float pan, gain;
    } creaks[] = {{3.5, 1.6, 38, 24, 420, -0.7f, 0.5f},
                  {11.2, 2.2, 30, 20, 330, 0.6f, 0.4f},
                  {17.8, 1.2, 46, 32, 510, -0.2f, 0.3f},
                  {21.0, 1.8, 26, 34, 380, 0.8f, 0.35f}};
    uint32_t seed = 1200;
    for (const auto& c : creaks) {
        const Signal one = creak(c.seconds, c.from, c.to, c.res, ++seed);
        for (double t = warmUp + c.at - loop; t < total; t += loop)
            if (t >= 0.0) mix.mix(one, t, c.gain, c.pan);
    }
    Reverb::Settings s;
    s.size = 0.9f;
    s.damping = 0.6f;
    s.wet = 0.35f;
    s.preDelay = 0.05;
    Signal wet = Reverb(s).apply(mix, 0.0);
    return wet.loopSegment(warmUp, loop, crossfade);
}

Signal makeCrawlerBreath() {
    // Two wet, rasping breaths with a clicking rattle in the throat, and between them the patter
    // of nails on gravel; it begins and ends in the pause after a breath, so it loops without a seam.
    constexpr double seconds = 3.6;
    Signal out(1, seconds);
    Noise noise(1301);
    Biquad throat(Biquad::Type::BandPass, 700.0, 2.5), throat2(Biquad::Type::BandPass, 1500.0, 4.0);
    Biquad chest(Biquad::Type::LowPass, 260.0, 0.9);
    Oscillator rattle(Oscillator::Shape::Saw);
    const struct {
        double at, length;
        bool in;
    } breaths[] = {{0.15, 0.7, true}, {0.95, 0.8, false}, {1.95, 0.55, true}, {2.55, 0.85, false}};
    for (size_t i = 0; i < out.frames(); ++i) {
        const double t = double(i) / kRate;
        float env = 0.0f;
        bool in = false;
        for (const auto& b : breaths)
            if (t >= b.at && t < b.at + b.length) {
                const double u = (t - b.at) / b.length;
                env = float(std::pow(std::sin(std::numbers::pi * u), b.in ? 1.5 : 0.8));
                in = b.in;
            }
        if (i % 32 == 0) {
            throat.set(in ? 900.0 : 620.0, in ? 3.0 : 2.2);
            throat2.set(in ? 1900.0 : 1350.0, 4.0);
        }
        // The rattle: a slow buzz that gates the breath into clicks, as a throat full of phlegm.
        const float r = rattle.next(in ? 31.0 : 23.0 + 4.0 * noise.white());
        const float gate = 0.45f + 0.55f * std::max(0.0f, r);
        const float hiss = noise.white();
        const float voice = throat.process(hiss) + 0.6f * throat2.process(hiss);
        out.at(i, 0) = env * (voice * gate + 0.6f * chest.process(r) * (in ? 0.3f : 0.8f));
    }
    // Nails and knuckles on gravel: quick uneven runs of taps.
    const double runs[] = {0.7, 1.55, 2.35, 3.1};
    for (double start : runs) {
        double t = start;
        for (int k = 0; k < 7; ++k) {
            Signal tap(1, 0.05);
            Biquad click(Biquad::Type::BandPass, noise.range(2200.0f, 4200.0f), 3.0);
            Biquad thud(Biquad::Type::LowPass, 180.0, 0.8);
            for (size_t i = 0; i < tap.frames(); ++i) {
                const double u = double(i) / kRate;
                const float n = noise.white();
                tap.at(i, 0) = click.process(n) * Envelope::perc(u, 0.0005, 0.004) * 0.9f +
                               thud.process(n) * Envelope::perc(u, 0.001, 0.012) * 1.6f;
            }
            out.mix(tap, t, noise.range(0.25f, 0.6f));
            t += noise.range(0.035f, 0.07f);
        }
    }
    Reverb::Settings s;
    s.size = 0.5f;
    s.wet = 0.18f;
    s.preDelay = 0.01;
    Signal wet = Reverb(s).apply(out, 0.0);
    wet.fadeIn(0.05);
    wet.fadeOut(0.12);
    return wet;
}

}  // namespace soundgen
