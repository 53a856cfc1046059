// Weapons: the gun's crack, the hand's thump, the grenade and the blasts.
#include <cmath>
#include <vector>

#include "content/sound/ClipRecipes.h"
#include "content/sound/synth/Biquad.h"
#include "content/sound/synth/Envelope.h"
#include "content/sound/synth/Instruments.h"
#include "content/sound/synth/Noise.h"
#include "content/sound/synth/Reverb.h"

namespace soundgen {

namespace {

// The gun and blast clips each hand a table of numbers to a shared recipe, which sums noise layers
// and a pitched thump into one mono signal, saturates it, puts it through a reverb and fades the
// end. The punch and the grenade drop are built directly from thumps, pings and filtered noise,
// with no reverb. Within a clip the layers draw from one seeded noise stream, so adding, removing
// or reordering a draw changes everything after it. Times are in seconds and pitches in Hz.
struct ShotShape {
    double crackDecay;
    double bodyFrom, bodyTo, bodyDecay;
    float bodyGain;
    double tailDecay;
    double tailHz;
    float drive;
    float roomSize;
    uint32_t seed;
};

Signal shot(const ShotShape& s, double seconds) {
    Signal dry(1, seconds);
    Noise noise(s.seed);
    Biquad crackHigh(Biquad::Type::HighPass, 900.0, 0.7);
    Biquad crackPresence(Biquad::Type::Peak, 2600.0, 1.2, 6.0);
    Biquad tailLow(Biquad::Type::LowPass, s.tailHz, 0.7);
    // Made as long as the dry signal, because the loop reads it at the same frame index.
    const Signal body = Instruments::thump(s.bodyFrom, s.bodyTo, 0.04, s.bodyDecay, seconds);
    for (size_t i = 0; i < dry.frames(); ++i) {
        const double t = double(i) / kRate;
        const float w = noise.white();
        const float crack =
            crackPresence.process(crackHigh.process(w)) * Envelope::perc(t, 0.0002, s.crackDecay);
        const float tail = tailLow.process(noise.pink()) * Envelope::perc(t, 0.002, s.tailDecay);
        dry.at(i, 0) = 1.2f * crack + s.bodyGain * body.at(i, 0) + 0.9f * tail;
    }
    // Saturating the sum makes the layers distort together; doing it before the reverb keeps the
    // drive off the room's tail.
    dry.saturate(s.drive);
    Reverb::Settings room;
    room.size = s.roomSize;
    room.damping = 0.5f;
    room.wet = 0.14f;
    room.preDelay = 0.008;
    Signal out = Reverb(room).apply(dry, 0.0);
    // Fading comes last so that it covers the reverb too: 0.165 s for a 0.55 s shot.
    out.fadeOut(seconds * 0.3);
    return out;
}

struct BlastShape {
    double seconds;
    double boomFrom, boomTo, boomDecay;
    double rumbleDecay;
    int debris;
    // Must be above zero when there is debris, since the level calculation divides by it.
    double debrisSpan;
    float roomSize;
    uint32_t seed;
};

Signal blast(const BlastShape& b) {
    Signal dry(1, b.seconds);
    Noise noise(b.seed);
    Biquad crackHigh(Biquad::Type::HighPass, 1200.0, 0.7);
    Biquad rumbleLow(Biquad::Type::LowPass, 600.0, 0.9);
    Biquad bodyLow(Biquad::Type::LowPass, 1800.0, 0.7);
    Signal boom = Instruments::thump(b.boomFrom, b.boomTo, 0.7, b.boomDecay, b.seconds);
    for (size_t i = 0; i < dry.frames(); ++i) {
        const double t = double(i) / kRate;
        // The filters are retuned once per 32 frames rather than on each sample. Frame 0 counts,
        // so the cutoffs given at construction are replaced before any sound passes.
        if (i % 32 == 0) {
            rumbleLow.set(Envelope::glide(t, 700.0, 110.0, 1.5), 0.9);
            bodyLow.set(Envelope::glide(t, 2400.0, 300.0, 0.9), 0.7);
        }
        const float crack = crackHigh.process(noise.white()) * Envelope::perc(t, 0.0003, 0.012);
        const float rumble = rumbleLow.process(noise.brown()) * Envelope::perc(t, 0.012, b.rumbleDecay);
        const float body = bodyLow.process(noise.pink()) * Envelope::perc(t, 0.004, b.rumbleDecay * 0.35);
        dry.at(i, 0) = 0.9f * crack + 1.3f * boom.at(i, 0) + 1.6f * rumble + 1.2f * body;
    }
    // Debris: grains of bright noise and small metallic pings that thin out as they fall.
    for (int k = 0; k < b.debris; ++k) {
        // The power crowds grains towards the start: with a span of 1.9, a draw of 0.5 gives 0.33
        // and lands at about 0.75 s, not 1.07 s. The draws carry on from the noise loop above, so
        // a new clip length also changes the debris.
        const double at = 0.12 + b.debrisSpan * std::pow(noise.uniform(), 1.6);
        const float level = 0.5f * float(std::exp(-at / (b.debrisSpan * 0.5))) * noise.range(0.3f, 1.0f);
        // One piece in four is a ping: 42 pieces make 11 pings and 31 noise grains.
        if (k % 4 == 0) {
            // Braces evaluate these draws left to right; as plain function arguments their order
            // would be unspecified.
            const double modes[] = {noise.range(1500, 2600), noise.range(3200, 4800),
                                    noise.range(5600, 7800)};
            dry.mix(Instruments::ping(modes, 0.15, 0.03, b.seed + uint32_t(k)), at, level * 0.6f);
        } else {
            const double length = noise.range(0.004f, 0.025f);
            // The extra 10 ms gives the decay room to die away, and the 5 ms fade falls inside it.
            Signal grain(1, length + 0.01);
            Biquad band(Biquad::Type::BandPass, noise.range(1500.0f, 6000.0f), 3.0);
            for (size_t i = 0; i < grain.frames(); ++i) {
                const double t = double(i) / kRate;
                grain.at(i, 0) = band.process(noise.white()) * Envelope::perc(t, 0.0005, length * 0.4);
            }
            grain.fadeOut(0.005);
            dry.mix(grain, at, level * 2.0f);
        }
    }
    // Applied after the debris is mixed in, so the grains are squashed along with the boom.
    dry.saturate(1.8f);
    Reverb::Settings outdoor;
    outdoor.size = b.roomSize;
    outdoor.damping = 0.6f;
    outdoor.wet = 0.2f;
    outdoor.preDelay = 0.03;
    Signal out = Reverb(outdoor).apply(dry, 0.0);
    out.fadeOut(b.seconds * 0.4);
    return out;
}

}  // namespace

Signal makeGunShot() {
    // Fields must stay in declaration order, and one left out becomes zero.
    return shot({.crackDecay = 0.010,
                 .bodyFrom = 190,
                 .bodyTo = 70,
                 .bodyDecay = 0.05,
                 .bodyGain = 0.9f,
                 .tailDecay = 0.08,
                 .tailHz = 2500,
                 .drive = 2.5f,
                 .roomSize = 0.55f,
                 .seed = 101},
                0.55);
}

Signal makeGunHeavy() {
    return shot({.crackDecay = 0.018,
                 .bodyFrom = 120,
                 .bodyTo = 45,
                 .bodyDecay = 0.1,
                 .bodyGain = 1.3f,
                 .tailDecay = 0.16,
                 .tailHz = 1400,
                 .drive = 3.0f,
                 .roomSize = 0.7f,
                 .seed = 102},
                0.9);
}

Signal makeGunBlast() {
    return blast({.seconds = 1.6,
                  .boomFrom = 95,
                  .boomTo = 38,
                  .boomDecay = 0.35,
                  .rumbleDecay = 0.45,
                  .debris = 14,
                  .debrisSpan = 0.7,
                  .roomSize = 0.7f,
                  .seed = 201});
}

Signal makeExplosion() {
    return blast({.seconds = 3.4,
                  .boomFrom = 80,
                  .boomTo = 28,
                  .boomDecay = 0.8,
                  .rumbleDecay = 1.1,
                  .debris = 42,
                  .debrisSpan = 1.9,
                  .roomSize = 0.85f,
                  .seed = 202});
}

Signal makePunch() {
    Signal out(1, 0.3);
    Noise noise(301);
    Biquad slap(Biquad::Type::LowPass, 700.0, 0.8);
    // The last argument matches the clip's 0.3 s, as both are read frame by frame.
    const Signal body = Instruments::thump(115, 48, 0.08, 0.07, 0.3);
    for (size_t i = 0; i < out.frames(); ++i) {
        const double t = double(i) / kRate;
        out.at(i, 0) = body.at(i, 0) + 0.7f * slap.process(noise.white()) * Envelope::perc(t, 0.0008, 0.018);
    }
    out.saturate(1.6f);
    out.fadeOut(0.08);
    return out;
}

Signal makeGrenadeDrop() {
    // A metal body hitting the ground and bouncing twice, each bounce fainter and sooner.
    Signal out(1, 0.95);
    // Each row is a start time and a gain; the gaps shrink from 0.23 to 0.15 to 0.09 s.
    const double hits[][2] = {{0.0, 1.0}, {0.23, 0.5}, {0.38, 0.28}, {0.47, 0.14}};
    uint32_t seed = 401;
    for (const auto& hit : hits) {
        const double modes[] = {1870.0, 3120.0, 4410.0, 6230.0};
        // The modes are the same at each hit, but the seed moves on.
        out.mix(Instruments::ping(modes, 0.45, 0.12, seed++), hit[0], float(hit[1]));
        out.mix(Instruments::thump(180, 90, 0.02, 0.03, 0.12), hit[0], float(hit[1]) * 0.6f);
    }
    out.fadeOut(0.2);
    return out;
}

}  // namespace soundgen
