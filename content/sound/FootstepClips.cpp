// The player's body: one footfall for each kind of ground underfoot, the thud of landing after a
// fall, and the heartbeat that a nearing hunter sets racing. Each is one short event; the game
// repeats them at the rate of the walk or of the pulse, and varies their pitch a little each time.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/sound/ClipRecipes.h"
#include "content/sound/synth/Biquad.h"
#include "content/sound/synth/Envelope.h"
#include "content/sound/synth/Instruments.h"
#include "content/sound/synth/Noise.h"
#include "content/sound/synth/Reverb.h"

namespace soundgen {

namespace {

/// The heel meeting the ground: a short low thump, the weight of the body behind it.
Signal heel(double hz, double decay, double seconds = 0.25) {
    return Instruments::thump(hz * 1.8, hz, 0.02, decay, seconds);
}

/// A burst of filtered noise: a scuff, a rustle or the hiss of a sole turning on grit.
Signal scuff(double seconds, double lowHz, double highHz, double attack, double decay, uint32_t seed) {
    Signal out(1, seconds);
    Noise noise(seed);
    Biquad hp(Biquad::Type::HighPass, lowHz, 0.7), lp(Biquad::Type::LowPass, highHz, 0.7);
    for (size_t i = 0; i < out.frames(); ++i) {
        const double t = double(i) / kRate;
        out.at(i, 0) = lp.process(hp.process(noise.white())) * Envelope::perc(t, attack, decay);
    }
    out.fadeOut(std::min(0.03, seconds / 4));
    return out;
}

/// Many small grains cracking under the sole over `seconds`: gravel, snow crust, dry leaves.
Signal grains(double seconds, int count, double lowHz, double highHz, double grainDecay, uint32_t seed) {
    Signal out(1, seconds + 0.05);
    Noise noise(seed);
    for (int k = 0; k < count; ++k) {
        // Most grains break early, under the heel; fewer as the foot rolls onto the toe.
        const double u = noise.uniform();
        const double at = seconds * u * u;
        Signal grain(1, 0.03);
        Biquad band(Biquad::Type::BandPass, noise.range(float(lowHz), float(highHz)), 2.5);
        for (size_t i = 0; i < grain.frames(); ++i) {
            const double t = double(i) / kRate;
            grain.at(i, 0) = band.process(noise.white()) * Envelope::perc(t, 0.0003, grainDecay);
        }
        out.mix(grain, at, noise.range(0.3f, 1.0f) * float(1.0 - 0.6 * u));
    }
    return out;
}

/// A small room around the step, so that it sits in a place instead of inside the head.
Signal place(const Signal& dry, float size, float wet, float damping = 0.5f) {
    Reverb::Settings s;
    s.size = size;
    s.wet = wet;
    s.damping = damping;
    s.preDelay = 0.008;
    Signal out = Reverb(s).apply(dry, 0.0);
    out.fadeIn(0.002);
    out.fadeOut(0.06);
    return out;
}

}  // namespace

Signal makeStepAsphalt() {
    // A hard, dry heel and a gritty little scrape of the sole as it rolls off.
    Signal out(1, 0.36);
    out.mix(heel(120.0, 0.02), 0.0, 0.3f);
    out.mix(scuff(0.05, 400.0, 3000.0, 0.0008, 0.012, 4101), 0.0, 1.2f);
    out.mix(scuff(0.12, 1800.0, 7000.0, 0.01, 0.03, 4102), 0.055, 0.6f);
    return place(out, 0.35f, 0.12f);
}

Signal makeStepConcrete() {
    // Harder than the street, with the flat slap of a sole on a smooth floor and a hall around it.
    Signal out(1, 0.5);
    out.mix(heel(130.0, 0.018), 0.0, 0.3f);
    out.mix(scuff(0.04, 500.0, 4200.0, 0.0005, 0.008, 4111), 0.0, 1.4f);
    out.mix(scuff(0.08, 2500.0, 8000.0, 0.006, 0.02, 4112), 0.05, 0.45f);
    return place(out, 0.7f, 0.22f, 0.35f);
}

Signal makeStepGravel() {
    // Stones shifting and grinding under the weight: a dense crunch over a soft thud.
    Signal out(1, 0.4);
    out.mix(heel(110.0, 0.025), 0.0, 0.2f);
    out.mix(grains(0.2, 90, 1200.0, 5200.0, 0.005, 4121), 0.005, 1.0f);
    out.mix(scuff(0.2, 600.0, 3500.0, 0.015, 0.05, 4122), 0.0, 0.5f);
    return place(out, 0.25f, 0.08f);
}

Signal makeStepTiles() {
    // The click of a heel on glazed tile, ringing a little in a bare room.
    Signal out(1, 0.5);
    const double modes[] = {2300.0, 3450.0, 5200.0};
    out.mix(Instruments::ping(modes, 0.12, 0.012, 4131), 0.0, 0.8f);
    out.mix(heel(140.0, 0.015), 0.0, 0.25f);
    out.mix(scuff(0.03, 1500.0, 9000.0, 0.0003, 0.004, 4132), 0.0, 1.0f);
    out.mix(scuff(0.05, 2000.0, 8000.0, 0.0005, 0.006, 4133), 0.07, 0.3f);
    return place(out, 0.75f, 0.28f, 0.3f);
}

Signal makeStepSnow() {
    // A soft, compressed crump with the squeak of cold snow packing, no hard edge at all.
    Signal out(1, 0.45);
    out.mix(heel(100.0, 0.03), 0.0, 0.15f);
    out.mix(scuff(0.3, 250.0, 1800.0, 0.035, 0.07, 4141), 0.0, 0.8f);
    out.mix(grains(0.22, 60, 700.0, 2400.0, 0.007, 4142), 0.02, 0.8f);
    return place(out, 0.15f, 0.05f, 0.7f);
}

Signal makeStepMetal() {
    // A boot on a metal grating: the bars clang and the loose panel rattles in its frame.
    Signal out(1, 0.6);
    const double bars[] = {410.0, 1130.0, 1870.0, 2950.0, 4100.0};
    out.mix(Instruments::ping(bars, 0.5, 0.09, 4151), 0.0, 0.8f);
    out.mix(heel(130.0, 0.018), 0.0, 0.2f);
    const double rattle[] = {780.0, 2250.0, 3600.0};
    for (int k = 0; k < 3; ++k)
        out.mix(Instruments::ping(rattle, 0.12, 0.02, 4152 + uint32_t(k)), 0.035 + 0.028 * k,
                0.4f / float(k + 1));
    return place(out, 0.55f, 0.18f, 0.3f);
}

Signal makeStepGrass() {
    // Blades brushing the boot and a soft, damp thud into the turf.
    Signal out(1, 0.45);
    out.mix(heel(100.0, 0.025), 0.0, 0.15f);
    out.mix(scuff(0.3, 2500.0, 9000.0, 0.03, 0.06, 4161), 0.0, 0.8f);
    out.mix(grains(0.2, 40, 3000.0, 7000.0, 0.003, 4162), 0.01, 0.4f);
    return place(out, 0.1f, 0.04f, 0.8f);
}

Signal makeLand() {
    // Both feet taking the body's weight at once after a drop: a deep thud, knees and clothes.
    Signal out(1, 0.6);
    out.mix(Instruments::thump(160.0, 60.0, 0.05, 0.09, 0.45), 0.0, 0.5f);
    out.mix(scuff(0.08, 200.0, 2200.0, 0.001, 0.025, 4171), 0.0, 1.4f);
    out.mix(scuff(0.25, 1500.0, 6000.0, 0.02, 0.06, 4172), 0.03, 0.5f);
    return place(out, 0.3f, 0.1f);
}

Signal makeHeartbeat() {
    // One beat of a pounding heart, as heard inside the chest: a deep "lub" and a softer "dub".
    constexpr double seconds = 0.7;
    Signal out(1, seconds);
    Biquad chest(Biquad::Type::LowPass, 160.0, 0.8);
    Signal lub = Instruments::thump(95.0, 48.0, 0.04, 0.07, 0.3);
    Signal dub = Instruments::thump(110.0, 58.0, 0.03, 0.05, 0.25);
    out.mix(lub, 0.01, 1.0f);
    out.mix(dub, 0.26, 0.65f);
    for (size_t i = 0; i < out.frames(); ++i) out.at(i, 0) = chest.process(out.at(i, 0));
    // The valves' knock, higher up, so that a small speaker still carries the beat.
    out.mix(scuff(0.08, 180.0, 700.0, 0.004, 0.02, 4181), 0.01, 3.0f);
    out.mix(scuff(0.08, 200.0, 800.0, 0.003, 0.016, 4182), 0.26, 2.0f);
    out.fadeOut(0.05);
    return out;
}

}  // namespace soundgen
