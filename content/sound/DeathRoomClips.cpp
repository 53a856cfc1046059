// The air of the building of the death pits: mains hum and the buzz of failing tubes, water
// dripping somewhere in the dark, and knocks from far-off rooms. Rendered like the music, from
// well after its start and with every tone whole cycles in the loop, so it loops without a seam.
#include <cmath>
#include <numbers>

#include "content/sound/ClipRecipes.h"
#include "content/sound/synth/Biquad.h"
#include "content/sound/synth/Instruments.h"
#include "content/sound/synth/Noise.h"
#include "content/sound/synth/Oscillator.h"
#include "content/sound/synth/Reverb.h"

namespace soundgen {

Signal makeDeathRoomAmbience() {
    constexpr double kTwoPi = 2 * std::numbers::pi;
    constexpr double loop = 24.0, warmUp = 4.0, crossfade = 2.0;
    constexpr double total = warmUp + loop + crossfade;

    // Hum: 50 Hz mains and its harmonics, swelling slowly; a thin buzz of the tubes above it.
    Signal hum(2, total);
    Oscillator buzz(Oscillator::Shape::Saw);
    Biquad buzzBand(Biquad::Type::BandPass, 1800.0, 2.0);
    for (size_t i = 0; i < hum.frames(); ++i) {
        const double t = double(i) / kRate;
        const double swell = 0.75 + 0.25 * std::sin(kTwoPi * t / (loop / 2));
        float v = 0.0f;
        for (int h = 1; h <= 5; ++h) v += float(std::sin(kTwoPi * 50.0 * h * t) / (h * h));
        const float b =
            buzzBand.process(buzz.next(100.0)) * float(0.5 + 0.5 * std::sin(kTwoPi * t / (loop / 3)));
        hum.at(i, 0) = 0.2f * float(swell) * v + 0.06f * b;
        hum.at(i, 1) = 0.2f * float(swell) * v * 0.92f + 0.05f * b;
    }

    // Room tone: dark rumbling noise.
    Signal room(2, total);
    Noise noiseL(1201), noiseR(1202);
    Biquad lowL(Biquad::Type::LowPass, 260.0, 0.7), lowR(Biquad::Type::LowPass, 260.0, 0.7);
    for (size_t i = 0; i < room.frames(); ++i) {
        room.at(i, 0) = 0.5f * lowL.process(noiseL.brown());
        room.at(i, 1) = 0.5f * lowR.process(noiseR.brown());
    }

    // Drips: small bright pings, some in a steady rhythm from one place, others stray.
    Signal events(2, total);
    Noise scatter(1203);
    const double dripModes[] = {1900.0, 2650.0, 4100.0};
    for (double t = 0.7; t < total; t += 3.0) {
        const Signal drip = Instruments::ping(dripModes, 0.25, 0.03, 1204);
        events.mix(drip, t, 0.22f, -0.55f);
    }
    for (int k = 0; k < 9; ++k) {
        const double modes[] = {scatter.range(1400.0f, 2400.0f), scatter.range(3000.0f, 4500.0f)};
        const Signal drip = Instruments::ping(modes, 0.2, 0.025, 1205 + uint32_t(k));
        // One draw per statement, so that every compiler writes the same drips.
        const float pan = scatter.range(-0.9f, 0.9f);
        const float gain = scatter.range(0.08f, 0.16f);
        const float at = scatter.range(0.0f, float(total));
        events.mix(drip, at, gain, pan);
    }

    // Knocks: two or three dull blows behind a wall, far off, now and then.
    const double knocks[][2] = {{6.5, 3}, {15.2, 2}, {21.0, 3}};
    for (const auto& k : knocks) {
        const float pan = scatter.range(-0.8f, 0.8f);
        for (double at = k[0]; at < total; at += loop)
            for (int n = 0; n < int(k[1]); ++n) {
                const Signal blow = Instruments::thump(140.0, 55.0, 0.05, 0.12, 0.5);
                events.mix(blow, at + 0.42 * n + 0.03 * scatter.uniform(), 0.55f - 0.1f * float(n), pan);
            }
    }
    Biquad farL(Biquad::Type::LowPass, 1600.0, 0.7), farR(Biquad::Type::LowPass, 1600.0, 0.7);
    for (size_t i = 0; i < events.frames(); ++i) {
        events.at(i, 0) = farL.process(events.at(i, 0));
        events.at(i, 1) = farR.process(events.at(i, 1));
    }
    Reverb::Settings wet;
    wet.size = 0.85f;
    wet.damping = 0.55f;
    wet.wet = 0.5f;
    wet.dry = 0.6f;
    wet.preDelay = 0.03;
    const Signal spaced = Reverb(wet).apply(events, 0.0);

    Signal mix(2, total);
    mix.mix(hum, 0.0, 0.8f);
    mix.mix(room, 0.0, 1.0f);
    mix.mix(spaced, 0.0, 1.0f);
    return mix.loopSegment(warmUp, loop, crossfade);
}

}  // namespace soundgen
