// The winter forest's sounds: the night wind through the pines with trees creaking in it, and the
// antlered one's breathing, heard before it is seen. Both loop.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/sound/ClipRecipes.h"
#include "content/sound/synth/Biquad.h"
#include "content/sound/synth/Envelope.h"
#include "content/sound/synth/Instruments.h"
#include "content/sound/synth/Noise.h"
#include "content/sound/synth/Oscillator.h"

namespace soundgen {

namespace {

constexpr double kPi = std::numbers::pi;

// A trunk bending in the wind: a slow stick-slip buzz through the resonances of the wood.
Signal creak(double seconds, double fromHz, double toHz, uint32_t seed) {
    Signal out(1, seconds);
    Noise noise(seed);
    Oscillator pulse(Oscillator::Shape::Saw);
    Biquad body(Biquad::Type::BandPass, 420.0, 6.0), grain(Biquad::Type::BandPass, 1150.0, 9.0);
    Biquad jitter(Biquad::Type::LowPass, 30.0, 0.7);
    for (size_t i = 0; i < out.frames(); ++i) {
        const double t = double(i) / kRate;
        const double hz =
            Envelope::glide(t, fromHz, toHz, seconds) * (1.0 + 0.6 * jitter.process(noise.white()));
        const float s = pulse.next(hz) + 0.3f * noise.white();
        const float env = Envelope::smoothStep(t, 0.0, seconds * 0.3) *
                          (1.0f - Envelope::smoothStep(t, seconds * 0.6, seconds * 0.4));
        out.at(i, 0) = (body.process(s) + 0.5f * grain.process(s)) * env;
    }
    return out;
}

}  // namespace

Signal makeWinterWind() {
    // Gusts rise and fall over the loop; a low roar in the trees, a thin whistle riding the
    // strongest gusts, and now and then a trunk creaking somewhere out in the dark.
    constexpr double loop = 24.0, lead = 1.5;
    Signal dry(1, loop + 2 * lead);
    Noise noise(901);
    Biquad roarLow(Biquad::Type::LowPass, 380.0, 0.6), roarBand(Biquad::Type::BandPass, 250.0, 0.8);
    Biquad hiss(Biquad::Type::BandPass, 2400.0, 0.9), whistle(Biquad::Type::BandPass, 700.0, 24.0);
    const double w = 2 * kPi / loop;
    for (size_t i = 0; i < dry.frames(); ++i) {
        const double t = double(i) / kRate;
        // Every modulation completes whole cycles over the loop.
        const double gust = 0.55 + 0.25 * std::sin(w * t + 0.4) + 0.15 * std::sin(3 * w * t + 1.9) +
                            0.08 * std::sin(7 * w * t + 0.3);
        if (i % 32 == 0) {
            roarBand.set(180.0 + 160.0 * gust, 0.8);
            whistle.set(560.0 + 320.0 * gust + 40.0 * std::sin(11 * w * t), 24.0);
        }
        const float brown = noise.brown(), pink = noise.pink();
        const float roar = 0.9f * roarLow.process(brown) + 1.4f * roarBand.process(pink);
        const float air = 0.25f * hiss.process(noise.white()) * float(gust * gust);
        const float sing = 1.6f * whistle.process(pink) * float(std::max(0.0, gust - 0.62) * 3.0);
        dry.at(i, 0) = float(gust) * roar + air + sing;
    }
    const double creaks[][3] = {{3.1, 1.3, 62}, {9.8, 0.9, 85}, {15.2, 1.6, 48}, {20.4, 0.8, 95}};
    uint32_t seed = 911;
    for (const auto& c : creaks) {
        dry.mix(creak(c[1], c[2], c[2] * 0.7, seed++), lead + c[0], 0.35f);
    }
    return dry.loopSegment(lead, loop, 1.0);
}

Signal makeAntleredBreath() {
    // A slow rasping draw of breath and a longer, lower exhale through a narrow throat, with the
    // dry click of bone at the turn; two breaths per loop.
    constexpr double loop = 6.0, lead = 0.6;
    Signal dry(1, loop + 2 * lead);
    Noise noise(921);
    Biquad throat(Biquad::Type::BandPass, 900.0, 3.0), chest(Biquad::Type::BandPass, 320.0, 2.0);
    Oscillator buzz(Oscillator::Shape::Saw);
    Biquad buzzTone(Biquad::Type::LowPass, 500.0, 0.8);
    const double w = 2 * kPi / (loop / 2);
    for (size_t i = 0; i < dry.frames(); ++i) {
        const double t = double(i) / kRate;
        const double phase = std::fmod(t, loop / 2) / (loop / 2);  // 0-1 over one breath
        const double in = phase < 0.35 ? std::sin(kPi * phase / 0.35) : 0.0;
        const double out = phase >= 0.42 && phase < 0.95 ? std::sin(kPi * (phase - 0.42) / 0.53) : 0.0;
        if (i % 32 == 0) throat.set(800.0 + 500.0 * in + 100.0 * std::sin(w * t), 3.0);
        const float n = noise.white();
        const float draw = throat.process(n) * float(in * in) * 0.9f;
        const float rasp = 1.0f + 0.8f * float(std::sin(2 * kPi * 31.0 * t));  // a flutter in the throat
        const float breathOut = chest.process(n) * float(out) * rasp * 0.8f;
        const float growl = buzzTone.process(buzz.next(44.0 + 6.0 * out)) * float(out * out) * 0.25f;
        dry.at(i, 0) = draw + breathOut + growl;
    }
    const double modes[] = {1700.0, 2650.0, 4100.0};
    for (double at : {0.37, 0.4, 3.37, 3.42}) {
        dry.mix(Instruments::ping(modes, 0.06, 0.012, uint32_t(at * 100)), lead + at, 0.5f);
    }
    return dry.loopSegment(lead, loop, 0.5);
}

}  // namespace soundgen
