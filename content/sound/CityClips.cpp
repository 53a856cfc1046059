// The night street's bed: the far roar of a city that never quite sleeps, wind along the blocks,
// the buzz of a sodium lamp, and now and then a drip from a gutter or a can knocked over somewhere
// down an alley. It loops; every event that crosses the loop point is folded into its start.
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

/// A water drop into a puddle: a quick downward chirp.
Signal drip(double hz) {
    Signal out(1, 0.12);
    Oscillator s(Oscillator::Shape::Sine);
    for (size_t i = 0; i < out.frames(); ++i) {
        const double t = double(i) / kRate;
        out.at(i, 0) = s.next(Envelope::glide(t, hz, hz * 0.55, 0.03)) * Envelope::perc(t, 0.0005, 0.018);
    }
    out.fadeOut(0.03);
    return out;
}

}  // namespace

Signal makeCityAmbience() {
    constexpr double loop = 24.0, warmUp = 4.0, crossfade = 2.0;
    constexpr double total = warmUp + loop + crossfade;
    Signal mix(1, total);
    Noise n(1501);
    Biquad traffic(Biquad::Type::LowPass, 140.0, 0.6), trafficBand(Biquad::Type::BandPass, 320.0, 0.7);
    Biquad wind(Biquad::Type::BandPass, 500.0, 1.0), windHigh(Biquad::Type::HighPass, 1800.0, 0.7);
    Biquad buzz(Biquad::Type::BandPass, 1200.0, 3.0);
    Oscillator mains(Oscillator::Shape::Saw);
    for (size_t i = 0; i < mix.frames(); ++i) {
        const double t = double(i) / kRate;
        const double w = kTwoPi * t / loop;
        // The far traffic swells as an unseen car passes a street or two away.
        const double swell = 0.6 + 0.25 * std::sin(2 * w + 0.7) + 0.15 * std::sin(5 * w + 2.1);
        const double gust = std::max(0.05, 0.4 + 0.3 * std::sin(3 * w + 1.1) + 0.2 * std::sin(7 * w));
        if (i % 32 == 0) wind.set(300.0 + 400.0 * gust, 1.2);
        const float roar = traffic.process(n.brown()) * 0.9f * float(swell) +
                           trafficBand.process(n.pink()) * 0.12f * float(swell);
        const float air = wind.process(n.pink()) * float(0.9 * gust * gust) +
                          windHigh.process(n.white()) * float(0.02 * gust * gust);
        // The lamp's buzz at twice the mains rate, faint and steady.
        const float lamp = buzz.process(mains.next(100.0)) * 0.025f;
        mix.at(i, 0) = roar + air + lamp;
    }
    // Drips from a gutter, and a can rolling over far down an alley.
    Noise events(1502);
    for (double at = 0.6; at < loop; at += events.range(0.9f, 2.6f)) {
        const Signal d = drip(events.range(1400.0f, 2600.0f));
        for (double t = warmUp + at - loop; t < total; t += loop)
            if (t >= 0.0) mix.mix(d, t, events.range(0.08f, 0.16f));
    }
    const double can[] = {620.0, 1540.0, 2710.0, 3900.0};
    for (double at : {9.3, 9.55, 9.72, 19.1}) {
        const Signal knock = Instruments::ping(can, 0.3, 0.05, 1503 + uint32_t(at * 10));
        for (double t = warmUp + at - loop; t < total; t += loop)
            if (t >= 0.0) mix.mix(knock, t, 0.05f);
    }
    Reverb::Settings s;
    s.size = 0.85f;
    s.damping = 0.5f;
    s.wet = 0.3f;
    s.preDelay = 0.04;
    return Reverb(s).apply(mix, 0.0).loopSegment(warmUp, loop, crossfade);
}

}  // namespace soundgen
