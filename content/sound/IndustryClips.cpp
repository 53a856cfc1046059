// The factory yard's sounds: its ambience bed (machines droning, steam venting, metal knocking
// somewhere in the halls) and the buzz of the lamp-headed figure's lamp. Both loop: each is
// rendered from well after its start with every event and modulation periodic in the loop, and
// the audio after the loop is cross-faded into its beginning.
#include <cmath>
#include <numbers>

#include "content/sound/ClipRecipes.h"
#include "content/sound/synth/Biquad.h"
#include "content/sound/synth/Envelope.h"
#include "content/sound/synth/Instruments.h"
#include "content/sound/synth/Noise.h"
#include "content/sound/synth/Oscillator.h"
#include "content/sound/synth/Reverb.h"

namespace soundgen {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

struct Loop {
    double length;
    double warmUp;
    double crossfade;
    double total() const { return warmUp + length + crossfade; }
    /// Every repetition of loop time `at` within the rendered span.
    template <typename F>
    void each(double at, F place) const {
        for (double t = at; t < total(); t += length) place(t);
    }
};

// A burst of steam: noise through a high band, swelling in, holding, dying away.
Signal steamBurst(double seconds, double centreHz, uint32_t seed) {
    Signal out(1, seconds);
    Noise noise(seed);
    Biquad high(Biquad::Type::HighPass, 1800.0, 0.7), band(Biquad::Type::BandPass, centreHz, 0.9);
    for (size_t i = 0; i < out.frames(); ++i) {
        const double t = double(i) / kRate;
        const float env =
            Envelope::smoothStep(t, 0.0, 0.35) * (1.0f - Envelope::smoothStep(t, seconds - 0.9, 0.9));
        const float flutter = 0.8f + 0.2f * float(std::sin(kTwoPi * 7.0 * t));
        const float x = high.process(noise.white());
        out.at(i, 0) = (0.6f * x + 0.8f * band.process(x)) * env * flutter;
    }
    return out;
}

}  // namespace

Signal makeIndustryAmbience() {
    const Loop loop{12.0, 3.0, 1.5};
    Signal dry(1, loop.total());
    Noise noise(1301);
    // The drone: mains hum and its harmonics, beating slowly, over a rumble of distant machines.
    Oscillator h1(Oscillator::Shape::Sine), h2(Oscillator::Shape::Sine), h3(Oscillator::Shape::Saw);
    Oscillator h4(Oscillator::Shape::Sine);
    Biquad rumble(Biquad::Type::LowPass, 110.0, 0.8), sawLow(Biquad::Type::LowPass, 420.0, 0.9);
    for (size_t i = 0; i < dry.frames(); ++i) {
        const double t = double(i) / kRate;
        const double w = kTwoPi / loop.length;
        const float swell = 0.75f + 0.25f * float(std::sin(w * t) * std::sin(2 * w * t + 0.7));
        float s = 0.32f * h1.next(50.0) + 0.22f * h2.next(100.0 + 0.25 * std::sin(w * t));
        s += 0.16f * sawLow.process(h3.next(75.0));
        s += 0.06f * h4.next(150.5) * float(0.5 + 0.5 * std::sin(3 * w * t));
        s += 1.6f * rumble.process(noise.brown());
        dry.at(i, 0) = s * swell;
    }
    // A press thumping in a hall, twice per loop, and metal knocking further off.
    Signal far(1, loop.total());
    loop.each(1.0, [&](double t) { far.mix(Instruments::thump(70, 38, 0.12, 0.35, 0.9), t, 0.9f); });
    loop.each(7.0, [&](double t) { far.mix(Instruments::thump(64, 36, 0.12, 0.35, 0.9), t, 0.8f); });
    const double clang[] = {212.0, 587.0, 1133.0, 1870.0};
    const double knock[] = {340.0, 905.0, 1610.0};
    const double chain[] = {1450.0, 2380.0, 3320.0};
    loop.each(3.2, [&](double t) { far.mix(Instruments::ping(clang, 1.6, 0.5, 1311), t, 0.55f); });
    loop.each(5.1, [&](double t) { far.mix(Instruments::ping(knock, 0.8, 0.18, 1312), t, 0.35f); });
    loop.each(5.45, [&](double t) { far.mix(Instruments::ping(knock, 0.8, 0.15, 1313), t, 0.25f); });
    loop.each(9.6, [&](double t) { far.mix(Instruments::ping(chain, 1.0, 0.25, 1314), t, 0.2f); });
    loop.each(10.8, [&](double t) { far.mix(Instruments::ping(clang, 1.6, 0.6, 1315), t, 0.3f); });
    Reverb::Settings hall;
    hall.size = 0.9f;
    hall.damping = 0.55f;
    hall.wet = 0.55f;
    hall.dry = 0.35f;
    hall.preDelay = 0.05;
    Signal distant = Reverb(hall).apply(far, 0.0);
    distant.truncate(loop.total());
    dry.mix(distant, 0.0, 1.0f);
    // Steam venting: a long release and a short one.
    loop.each(4.0, [&](double t) { dry.mix(steamBurst(3.2, 4200.0, 1321), t, 0.16f); });
    loop.each(10.0, [&](double t) { dry.mix(steamBurst(1.3, 5600.0, 1322), t, 0.1f); });
    return dry.loopSegment(loop.warmUp, loop.length, loop.crossfade);
}

Signal makeLampheadHum() {
    const Loop loop{4.0, 1.0, 0.5};
    Signal out(1, loop.total());
    Noise noise(1401);
    // The lamp: a mains buzz rich in odd harmonics, sizzling where the filament arcs; under it
    // the creak of the iron housing swaying on its neck.
    Oscillator buzz(Oscillator::Shape::Square), body(Oscillator::Shape::Sine), groan(Oscillator::Shape::Saw);
    Biquad buzzBand(Biquad::Type::BandPass, 600.0, 1.2), buzzLow(Biquad::Type::LowPass, 2400.0, 0.7);
    Biquad sizzleBand(Biquad::Type::BandPass, 3800.0, 1.5), groanLow(Biquad::Type::LowPass, 380.0, 2.5);
    const double w = kTwoPi / loop.length;
    for (size_t i = 0; i < out.frames(); ++i) {
        const double t = double(i) / kRate;
        const float flicker = 0.8f + 0.2f * float(std::sin(3 * w * t) * std::sin(7 * w * t));
        const float square = buzz.next(100.0);
        const float b = buzzLow.process(0.4f * square + buzzBand.process(square));
        // Arcing: sharp crackle in bursts whose strength repeats with the loop.
        const float arc = float(std::pow(std::max(0.0, std::sin(2 * w * t + 0.4)), 8.0));
        const float crackle = noise.uniform() < 0.02f + 0.2f * arc ? noise.white() : 0.0f;
        const float s = sizzleBand.process(crackle) * (0.3f + 1.2f * arc);
        const float creak = groanLow.process(groan.next(58.0 + 6.0 * std::sin(w * t))) *
                            float(0.5 + 0.5 * std::sin(w * t - 1.0));
        out.at(i, 0) = 0.35f * b * flicker + 0.5f * s + 0.45f * creak + 0.15f * body.next(50.0);
    }
    return out.loopSegment(loop.warmUp, loop.length, loop.crossfade);
}

}  // namespace soundgen
