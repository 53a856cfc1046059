// Interface sounds: short, clean, never harsh.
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

// A sine blip that drops in pitch, with a filtered noise tick on its front edge.
Signal click(double fromHz, double toHz, double decay, double tickHz, bool tickHighPass, uint32_t seed,
             double seconds) {
    // The length is set by the caller and not by the decay, so `seconds` must leave room for the
    // tone to die away: makeButtonLow gives a 0.028 decay 0.16 s.
    Signal out(1, seconds);
    Oscillator osc(Oscillator::Shape::Sine);
    Noise noise(seed);
    Biquad tickFilter(tickHighPass ? Biquad::Type::HighPass : Biquad::Type::LowPass, tickHz, 0.8);
    for (size_t i = 0; i < out.frames(); ++i) {
        const double t = double(i) / kRate;
        // The pitch drop is over in 0.03 s whatever the clip length. The oscillator and filter
        // carry state from sample to sample, so each is stepped exactly once per frame, in order.
        const float tone =
            Envelope::perc(t, 0.0015, decay) * osc.next(Envelope::glide(t, fromHz, toHz, 0.03));
        const float tick = Envelope::perc(t, 0.0002, 0.0025) * tickFilter.process(noise.white());
        out.at(i, 0) = tone + 0.5f * tick;
    }
    // The envelope may still be above zero at the last frame; the fade keeps the cut from being
    // heard as a second click.
    out.fadeOut(0.01);
    return out;
}

// Filtered noise swept between two band centres, over a soft sine glide.
Signal whoosh(double fromHz, double toHz, double seconds, uint32_t seed) {
    Signal out(1, seconds);
    Noise noise(seed);
    Biquad band(Biquad::Type::BandPass, fromHz, 2.5);
    Oscillator osc(Oscillator::Shape::Sine);
    // The band arrives at 70% of the clip, 0.224 s into makeOpen's 0.32 s, leaving the rest for
    // the air to die down.
    const double sweep = seconds * 0.7;
    for (size_t i = 0; i < out.frames(); ++i) {
        const double t = double(i) / kRate;
        // Retuned every 16 frames to save work, which is fine enough for a smooth sweep. Frame 0
        // is included.
        if (i % 16 == 0) band.set(Envelope::glide(t, fromHz, toHz, sweep), 2.5);
        const float air =
            band.process(noise.pink()) * Envelope::adsr(t, 0.04, 0.08, 0.4, seconds * 0.5, seconds * 0.5);
        // The tone follows the direction of the sweep: 350 to 2600 Hz gives 440 rising to 660, the
        // reverse gives 660 falling to 440.
        const double toneHz =
            Envelope::glide(t, fromHz < toHz ? 440.0 : 660.0, fromHz < toHz ? 660.0 : 440.0, 0.12);
        const float tone = 0.35f * Envelope::perc(t, 0.004, 0.07) * osc.next(toneHz);
        out.at(i, 0) = 2.5f * air + tone;
    }
    out.fadeOut(0.03);
    return out;
}

Signal roomy(const Signal& dry, float wet, double tail) {
    Reverb::Settings s;
    s.size = 0.55f;
    s.damping = 0.3f;
    s.wet = wet;
    s.preDelay = 0.012;
    return Reverb(s).apply(dry, tail);
}

}  // namespace

Signal makeButtonLow() {
    return click(320.0, 210.0, 0.028, 1400.0, false, 11, 0.16);
}

Signal makeButtonHigh() {
    Signal out = click(2400.0, 2200.0, 0.014, 3000.0, true, 12, 0.07);
    // Starts a fifth above the main blip (3600 / 2400 = 1.5) and decays sooner, so it only
    // brightens the onset. Its own seed keeps the two ticks from being the same noise.
    Signal overtone = click(3600.0, 3400.0, 0.009, 5000.0, true, 13, 0.07);
    out.mix(overtone, 0.0, 0.45f);
    return out;
}

Signal makeOpen() {
    return whoosh(350.0, 2600.0, 0.32, 21);
}

Signal makeClose() {
    return whoosh(2600.0, 350.0, 0.28, 22);
}

Signal makePurchase() {
    // Two rising notes a fifth apart.
    Signal dry(1, 1.1);
    dry.mix(Instruments::chime(Instruments::note(84), 1.0, 0.35), 0.0, 0.8f);   // C6
    dry.mix(Instruments::chime(Instruments::note(91), 1.0, 0.45), 0.13, 1.0f);  // G6
    Signal out = roomy(dry, 0.18f, 0.4);
    // Fading comes after the reverb so that it also covers the ringing room.
    out.fadeOut(0.2);
    return out;
}

Signal makeClaim() {
    // A quick bright arpeggio with a shimmer on top.
    Signal dry(1, 1.4);
    const double notes[] = {81, 88, 93};  // A5, E6, A6
    for (int k = 0; k < 3; ++k) {
        // Notes start at 0, 0.055 and 0.11 s with levels 1, 0.85 and 0.7, so the higher ones don't
        // dominate.
        dry.mix(Instruments::chime(Instruments::note(notes[k]), 1.3, 0.5 - 0.1 * k), 0.055 * k,
                1.0f - 0.15f * k);
    }
    Signal sparkle(1, 1.0);
    Noise noise(31);
    Biquad high(Biquad::Type::HighPass, 6000.0, 0.7);
    for (size_t i = 0; i < sparkle.frames(); ++i) {
        const double t = double(i) / kRate;
        sparkle.at(i, 0) = 0.08f * Envelope::perc(t, 0.01, 0.25) * high.process(noise.white());
    }
    // Enters at 0.1 s, just before the last note, and its one second ends within the 1.4 s of
    // `dry`.
    dry.mix(sparkle, 0.1);
    Signal out = roomy(dry, 0.25f, 0.6);
    out.fadeOut(0.3);
    return out;
}

}  // namespace soundgen
