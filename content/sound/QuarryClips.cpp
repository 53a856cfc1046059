// The quarry's air and its brute's breathing, both loops. The wind is noise through a slowly
// wandering resonance (the hollow of the pit whistling), lifted and dropped by gusts, with stones
// now and then trickling down a face; the brute snorts and huffs through a huge, wet throat.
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

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// A few pebbles knocking down the rock, each fainter and further apart than the one before.
void pebbles(Signal& out, double at, int count, Noise& noise) {
    double t = at;
    float level = 0.5f;
    for (int i = 0; i < count; ++i) {
        const double modes[] = {noise.range(1800, 2600), noise.range(3100, 4200), noise.range(900, 1300)};
        Signal knock = Instruments::ping(modes, 0.12, 0.025, uint32_t(900 + i * 7 + int(at * 10)));
        out.mix(knock, t, level);
        t += noise.range(0.06f, 0.22f) * (1.0 + 0.3 * i);
        level *= noise.range(0.6f, 0.85f);
    }
}

}  // namespace

Signal makeQuarryWind() {
    constexpr double loop = 12.0;
    constexpr double w = kTwoPi / loop;
    Signal dry(1, 2 * loop + 1.0);
    Noise noise(1101);
    Biquad body(Biquad::Type::LowPass, 420.0, 0.6), hollow(Biquad::Type::BandPass, 300.0, 6.0),
        whistle(Biquad::Type::BandPass, 900.0, 14.0), rumble(Biquad::Type::LowPass, 90.0, 0.7);
    for (size_t i = 0; i < dry.frames(); ++i) {
        const double t = double(i) / kRate;
        // Every sweep and gust completes whole cycles in the loop.
        const double gust = 0.55 + 0.25 * std::sin(w * t) + 0.15 * std::sin(3 * w * t + 1.3) +
                            0.08 * std::sin(7 * w * t + 0.4);
        if (i % 32 == 0) {
            hollow.set(260.0 + 120.0 * std::sin(2 * w * t + 0.7), 6.0);
            whistle.set(820.0 + 260.0 * std::sin(w * t + 2.1) + 90.0 * std::sin(5 * w * t), 14.0);
        }
        const float white = noise.white(), brown = noise.brown();
        float s = 0.5f * body.process(white) + 0.9f * hollow.process(white);
        s += float(0.5 * std::max(0.0, gust - 0.6)) * whistle.process(white);
        s += 1.2f * rumble.process(brown);
        dry.at(i, 0) = s * float(gust);
    }
    // Stones trickling down a face, the same ones in each copy of the loop.
    for (double at : {2.3, 7.9, 10.6}) {
        Noise fall(uint32_t(1200 + int(at * 10)));
        pebbles(dry, at, 5, fall);
        Noise again(uint32_t(1200 + int(at * 10)));
        pebbles(dry, at + loop, 5, again);
    }
    Reverb::Settings r;
    r.size = 0.9f;
    r.damping = 0.5f;
    r.wet = 0.35f;
    r.preDelay = 0.05;
    return Reverb(r).apply(dry, 0.0).loopSegment(loop, loop, 1.0);
}

Signal makeBruteBreath() {
    // Three heavy breaths per loop: a snorted intake, a huffing outbreath with a growl under it.
    constexpr double loop = 3.0;
    constexpr double beat = loop / 3.0;
    Signal dry(1, 2 * loop + 1.0);
    Noise noise(1301);
    Biquad nose(Biquad::Type::BandPass, 700.0, 3.0), throat(Biquad::Type::BandPass, 260.0, 2.5),
        chest(Biquad::Type::LowPass, 160.0, 0.8), wet(Biquad::Type::BandPass, 1500.0, 5.0);
    Oscillator growl(Oscillator::Shape::Saw), sub(Oscillator::Shape::Sine);
    Biquad growlTone(Biquad::Type::LowPass, 380.0, 1.2);
    for (size_t i = 0; i < dry.frames(); ++i) {
        const double t = double(i) / kRate;
        const double ph = std::fmod(t, beat) / beat;  // 0..1 through one breath
        // In through the nose for the first third, out in a push for the rest.
        const double in = ph < 0.3 ? std::pow(std::sin(std::numbers::pi * ph / 0.3), 2.0) * 0.55 : 0.0;
        const double out = ph >= 0.34 ? std::pow(std::sin(std::numbers::pi * (ph - 0.34) / 0.66), 1.5) : 0.0;
        const float white = noise.white();
        float s = float(in) * (0.8f * nose.process(white) + 0.3f * wet.process(white));
        const double hz = 48.0 * (1.0 + 0.06 * std::sin(kTwoPi * t / loop));
        const float voice = growlTone.process(growl.next(hz) * (0.6f + 0.4f * noise.white()));
        s += float(out) * (1.0f * throat.process(white) + 0.9f * chest.process(white) + 0.55f * voice);
        s += float(out) * 0.25f * sub.next(hz * 0.5);
        dry.at(i, 0) = s;
    }
    Reverb::Settings r;
    r.size = 0.5f;
    r.damping = 0.6f;
    r.wet = 0.15f;
    return Reverb(r).apply(dry, 0.0).loopSegment(loop, loop, 0.3);
}

}  // namespace soundgen
