// The two music tracks. Each is rendered from well after its start (so that every filter and
// reverb is in its steady state), with every event and modulation periodic in the loop length;
// the audio following the loop is cross-faded into its beginning, so the track loops without a seam.
#include <cmath>
#include <numbers>
#include <vector>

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

struct LoopPlan {
    double loop;       // seconds
    double warmUp;     // rendered before the kept segment
    double crossfade;  // seconds of the following audio folded into the start
    double total() const { return warmUp + loop + crossfade; }
};

/// Calls `place(time)` for every repetition of loop time `at` within the rendered span.
template <typename F>
void everyLoop(const LoopPlan& plan, double at, F place) {
    for (double t = at; t < plan.total(); t += plan.loop) place(t);
}

// A detuned pair of saws per note, through a two-stage low pass whose cutoff follows `cutoff(t)`.
Signal sawPad(const std::vector<double>& notes, double seconds, double detuneCents, double (*cutoff)(double),
              uint32_t seed) {
    Signal out(2, seconds);
    Noise noise(seed);
    struct Voice {
        Oscillator a, b;
        double hz;
        float pan;
    };
    std::vector<Voice> voices;
    for (size_t k = 0; k < notes.size(); ++k) {
        voices.push_back({Oscillator(Oscillator::Shape::Saw, noise.uniform()),
                          Oscillator(Oscillator::Shape::Saw, noise.uniform()), Instruments::note(notes[k]),
                          (k % 2 ? 0.55f : -0.55f)});
    }
    const double up = std::pow(2.0, detuneCents / 1200.0);
    Biquad l1(Biquad::Type::LowPass, 400, 0.6), l2(Biquad::Type::LowPass, 400, 0.6);
    Biquad r1(Biquad::Type::LowPass, 400, 0.6), r2(Biquad::Type::LowPass, 400, 0.6);
    for (size_t i = 0; i < out.frames(); ++i) {
        const double t = double(i) / kRate;
        if (i % 32 == 0) {
            const double c = cutoff(t);
            l1.set(c, 0.6), l2.set(c, 0.6), r1.set(c, 0.6), r2.set(c, 0.6);
        }
        float left = 0.0f, right = 0.0f;
        for (Voice& v : voices) {
            const float a = v.a.next(v.hz * up), b = v.b.next(v.hz / up);
            left += 0.5f * (a * (1.0f - v.pan) + b * (1.0f + v.pan)) * 0.5f;
            right += 0.5f * (a * (1.0f + v.pan) + b * (1.0f - v.pan)) * 0.5f;
        }
        out.at(i, 0) = l2.process(l1.process(left));
        out.at(i, 1) = r2.process(r1.process(right));
    }
    return out;
}

Signal reverb(const Signal& in, float size, float wet, float dry, double preDelay) {
    Reverb::Settings s;
    s.size = size;
    s.damping = 0.5f;
    s.wet = wet;
    s.dry = dry;
    s.preDelay = preDelay;
    Signal out = Reverb(s).apply(in, 0.0);
    return out;
}

}  // namespace

Signal makeMenuMusic() {
    // D minor: a low drone of D and A under a slowly opening filter, a minor third and a flat sixth
    // fading in and out against it, wind, and a few far-off plucked notes.
    static constexpr LoopPlan plan{.loop = 48.0, .warmUp = 10.0, .crossfade = 3.0};
    const double seconds = plan.total();
    Signal drone = sawPad(
        {38, 45, 50}, seconds, 4.0,
        [](double t) { return 330.0 + 170.0 * std::sin(kTwoPi * t / (plan.loop / 2)); }, 901);
    for (size_t i = 0; i < drone.frames(); ++i) {
        const float swell = float(0.85 + 0.15 * std::sin(kTwoPi * double(i) / kRate / (plan.loop / 3)));
        drone.at(i, 0) *= swell;
        drone.at(i, 1) *= swell;
    }

    Signal colour(2, seconds);
    Oscillator third(Oscillator::Shape::Triangle), sixth(Oscillator::Shape::Triangle);
    Biquad soft3(Biquad::Type::LowPass, 900, 0.7), soft6(Biquad::Type::LowPass, 900, 0.7);
    for (size_t i = 0; i < colour.frames(); ++i) {
        const double t = double(i) / kRate;
        const float phase = float(0.5 - 0.5 * std::cos(kTwoPi * t / (plan.loop / 2)));
        colour.addPanned(i, 0.22f * phase * soft3.process(third.next(Instruments::note(53))), 0.35f);
        colour.addPanned(i, 0.18f * (1.0f - phase) * soft6.process(sixth.next(Instruments::note(46))),
                         -0.35f);
    }

    Signal wind(2, seconds);
    Noise noiseL(902), noiseR(903);
    Biquad windL(Biquad::Type::BandPass, 500, 1.2), windR(Biquad::Type::BandPass, 500, 1.2);
    for (size_t i = 0; i < wind.frames(); ++i) {
        const double t = double(i) / kRate;
        if (i % 64 == 0) {
            windL.set(520 + 260 * std::sin(kTwoPi * t / (plan.loop / 4)), 1.2);
            windR.set(520 + 260 * std::sin(kTwoPi * t / (plan.loop / 4) + 1.7), 1.2);
        }
        const float gust = float(0.6 + 0.4 * std::sin(kTwoPi * t / (plan.loop / 3) + 0.5));
        wind.at(i, 0) = 0.18f * gust * windL.process(noiseL.pink());
        wind.at(i, 1) = 0.18f * gust * windR.process(noiseR.pink());
    }

    Signal plucks(2, seconds);
    const double melody[][2] = {
        {1.5, 69},  {4.0, 65},  {4.7, 64},  {9.0, 62},  {14.0, 70}, {14.8, 69}, {20.0, 74},
        {23.5, 72}, {24.3, 69}, {30.0, 65}, {33.0, 64}, {33.7, 61}, {38.0, 62}, {43.5, 57},
    };
    Noise scatter(904);
    for (const auto& m : melody) {
        const Signal note = Instruments::pluck(Instruments::note(m[1]), 4.5, 0.5f, 1.3);
        const float pan = scatter.range(-0.6f, 0.6f);
        const float level = scatter.range(0.35f, 0.55f);
        everyLoop(plan, m[0], [&](double t) { plucks.mix(note, t, level, pan); });
    }
    Biquad farL(Biquad::Type::LowPass, 2200, 0.7), farR(Biquad::Type::LowPass, 2200, 0.7);
    for (size_t i = 0; i < plucks.frames(); ++i) {
        plucks.at(i, 0) = farL.process(plucks.at(i, 0));
        plucks.at(i, 1) = farR.process(plucks.at(i, 1));
    }

    Signal mix(2, seconds);
    mix.mix(reverb(drone, 0.8f, 0.2f, 0.8f, 0.02), 0.0, 0.8f);
    mix.mix(reverb(colour, 0.85f, 0.3f, 0.7f, 0.03), 0.0, 0.8f);
    mix.mix(wind, 0.0, 0.7f);
    mix.mix(reverb(plucks, 0.93f, 0.55f, 0.25f, 0.06), 0.0, 1.0f);
    return mix.loopSegment(plan.warmUp, plan.loop, plan.crossfade);
}

Signal makeGameMusic() {
    // A heartbeat at 80 beats a minute under a cluster of minor seconds and a tritone, with an
    // endlessly rising glissando (each partial climbs an octave every 18 s and fades out at the
    // top as a new one fades in at the bottom) that keeps the tension climbing across the loop.
    static constexpr LoopPlan plan{.loop = 36.0, .warmUp = 8.0, .crossfade = 2.5};
    const double seconds = plan.total();

    Signal heart(1, seconds);
    const Signal lub = Instruments::thump(115, 50, 0.06, 0.12, 0.5);
    const Signal dub = Instruments::thump(100, 48, 0.06, 0.1, 0.5);
    Noise thud(951);
    Signal knock(1, 0.1);
    Biquad knockLow(Biquad::Type::LowPass, 300, 0.8);
    for (size_t i = 0; i < knock.frames(); ++i) {
        knock.at(i, 0) = knockLow.process(thud.white()) * Envelope::perc(double(i) / kRate, 0.002, 0.02);
    }
    knock.fadeOut(0.03);
    for (int beat = 0; beat < 48; ++beat) {
        everyLoop(plan, beat * 0.75, [&](double t) {
            heart.mix(lub, t, 1.0f);
            heart.mix(knock, t, 0.8f);
            heart.mix(dub, t + 0.24, 0.62f);
            heart.mix(knock, t + 0.24, 0.5f);
        });
    }

    // Driven hard so that the beat has overtones a phone speaker can still reproduce.
    heart.saturate(3.0f);

    Signal pad = sawPad(
        {40, 41, 47, 48}, seconds, 6.0,
        [](double t) { return 480.0 + 200.0 * std::sin(kTwoPi * t / (plan.loop / 2)); }, 952);

    Signal rise(2, seconds);
    constexpr int kPartials = 7;
    constexpr double kOctaveSeconds = 18.0;
    std::vector<double> phases(kPartials, 0.0);
    for (size_t i = 0; i < rise.frames(); ++i) {
        const double t = double(i) / kRate;
        float left = 0.0f, right = 0.0f;
        for (int k = 0; k < kPartials; ++k) {
            const double x = std::fmod(k + t / kOctaveSeconds, double(kPartials));
            const double hz = 55.0 * std::pow(2.0, x);
            const float level = float(0.5 - 0.5 * std::cos(kTwoPi * x / kPartials));
            phases[size_t(k)] = std::fmod(phases[size_t(k)] + hz / kRate, 1.0);
            const float s = level * float(std::sin(kTwoPi * phases[size_t(k)]));
            (k % 2 ? left : right) += s;
            (k % 2 ? right : left) += 0.4f * s;
        }
        rise.at(i, 0) = 0.12f * left;
        rise.at(i, 1) = 0.12f * right;
    }

    Signal scrapes(1, seconds);
    const double hits[][2] = {{5.25, 1.0}, {17.6, 0.7}, {29.3, 0.85}};
    for (const auto& h : hits) {
        const double modes[] = {430.0, 1120.0, 1795.0, 2650.0};
        const Signal ping = Instruments::ping(modes, 2.0, 0.5, uint32_t(960 + h[0]));
        everyLoop(plan, h[0], [&](double t) { scrapes.mix(ping, t, float(h[1]) * 0.15f); });
    }

    Signal mix(2, seconds);
    mix.mix(heart, 0.0, 1.1f);
    mix.mix(reverb(pad, 0.8f, 0.25f, 0.75f, 0.02), 0.0, 0.45f);
    mix.mix(reverb(rise, 0.85f, 0.3f, 0.8f, 0.03), 0.0, 0.8f);
    mix.mix(reverb(scrapes, 0.95f, 0.6f, 0.2f, 0.08), 0.0, 1.0f);
    return mix.loopSegment(plan.warmUp, plan.loop, plan.crossfade);
}

}  // namespace soundgen
