// The abandoned warehouse's bed: the hollow tone of a big empty hall, the hum of a failing
// extractor fan, the tin roof ticking and groaning as it cools, water dripping somewhere deep in
// the racks. It loops; every event that crosses the loop point is folded into its start.
#include <algorithm>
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

/// Sheet metal flexing: a slow, low stick-slip groan through the panel's resonances.
Signal roofGroan(double seconds, double fromHz, double toHz, uint32_t seed) {
    Signal out(1, seconds);
    Noise noise(seed);
    Oscillator rub(Oscillator::Shape::Saw);
    Biquad panel(Biquad::Type::BandPass, 260.0, 5.0), panel2(Biquad::Type::BandPass, 710.0, 8.0);
    Biquad jitter(Biquad::Type::LowPass, 20.0, 0.7);
    for (size_t i = 0; i < out.frames(); ++i) {
        const double t = double(i) / kRate;
        const double hz =
            Envelope::glide(t, fromHz, toHz, seconds) * (1.0 + 0.5 * jitter.process(noise.white()));
        const float s = rub.next(hz) + 0.2f * noise.white();
        const float env = Envelope::smoothStep(t, 0.0, seconds * 0.35) *
                          (1.0f - Envelope::smoothStep(t, seconds * 0.55, seconds * 0.45));
        out.at(i, 0) = (panel.process(s) + 0.6f * panel2.process(s)) * env;
    }
    return out;
}

Signal drop(double hz) {
    Signal out(1, 0.15);
    Oscillator s(Oscillator::Shape::Sine);
    for (size_t i = 0; i < out.frames(); ++i) {
        const double t = double(i) / kRate;
        out.at(i, 0) = s.next(Envelope::glide(t, hz, hz * 0.6, 0.04)) * Envelope::perc(t, 0.0005, 0.025);
    }
    out.fadeOut(0.03);
    return out;
}

}  // namespace

Signal makeWarehouseAmbience() {
    constexpr double loop = 24.0, warmUp = 5.0, crossfade = 2.0;
    constexpr double total = warmUp + loop + crossfade;
    Signal mix(1, total);
    Noise n(1601);
    Biquad room(Biquad::Type::LowPass, 260.0, 0.6), draught(Biquad::Type::BandPass, 900.0, 0.8);
    Biquad fanBody(Biquad::Type::LowPass, 400.0, 0.8);
    Oscillator fan(Oscillator::Shape::Triangle), fan2(Oscillator::Shape::Sine),
        blade(Oscillator::Shape::Sine);
    for (size_t i = 0; i < mix.frames(); ++i) {
        const double t = double(i) / kRate;
        const double w = kTwoPi * t / loop;
        const double breath = 0.5 + 0.3 * std::sin(2 * w + 0.3) + 0.2 * std::sin(5 * w + 1.7);
        const float hall = room.process(n.brown()) * 0.8f + draught.process(n.pink()) * float(0.12 * breath);
        // A worn fan, its two hums beating slowly, its blades chopping the air a few times a second.
        const double chop = 0.75 + 0.25 * std::sin(kTwoPi * 6.0 * t);
        const float hum = fanBody.process(0.6f * fan.next(59.0) + 0.5f * fan2.next(118.5)) * float(chop) +
                          0.05f * blade.next(237.0 + 2.0 * std::sin(3 * w));
        mix.at(i, 0) = hall + 0.22f * hum;
    }
    Noise events(1602);
    for (double at = 0.4; at < loop; at += events.range(1.2f, 3.0f)) {
        const Signal d = drop(events.range(900.0f, 1700.0f));
        for (double t = warmUp + at - loop; t < total; t += loop)
            if (t >= 0.0) mix.mix(d, t, events.range(0.1f, 0.2f));
    }
    const struct {
        double at, seconds, from, to;
        float gain;
    } groans[] = {{4.0, 2.4, 32, 22, 0.35f}, {14.5, 1.8, 40, 30, 0.28f}, {20.2, 2.8, 26, 34, 0.3f}};
    uint32_t seed = 1610;
    for (const auto& g : groans) {
        const Signal one = roofGroan(g.seconds, g.from, g.to, ++seed);
        for (double t = warmUp + g.at - loop; t < total; t += loop)
            if (t >= 0.0) mix.mix(one, t, g.gain);
    }
    // The roof ticking as it cools: tiny metal knocks high up.
    const double tin[] = {1900.0, 3300.0, 5100.0};
    for (double at : {2.1, 2.5, 7.8, 11.0, 11.3, 17.2, 22.6}) {
        const Signal tick = Instruments::ping(tin, 0.1, 0.015, 1620 + uint32_t(at * 10));
        for (double t = warmUp + at - loop; t < total; t += loop)
            if (t >= 0.0) mix.mix(tick, t, 0.05f);
    }
    Reverb::Settings s;
    s.size = 0.95f;
    s.damping = 0.35f;
    s.wet = 0.4f;
    s.preDelay = 0.06;
    return Reverb(s).apply(mix, 0.0).loopSegment(warmUp, loop, crossfade);
}

}  // namespace soundgen
