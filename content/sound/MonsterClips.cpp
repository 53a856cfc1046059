// The monsters' voices, their footfalls and the death sting. A voice is a buzzing source (a saw and its
// sub-octave, jittered, roughened by fast amplitude wobble) through three formant resonances of a large vocal
// tract; ring modulation with a low sine adds the inharmonic edge that keeps it from sounding human.
#include <algorithm>
#include <cmath>
#include <functional>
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

using Curve = std::function<double(double)>;

struct VoiceShape {
    double seconds;
    Curve pitch;   // Hz
    Curve amp;     // 0..1
    Curve open;    // 0 = closed "oo" .. 1 = open "ah"
    Curve rough;   // 0..1, growl
    Curve sub;     // 0..1, level of the sub-octave
    float breath;  // level of the noise in the tract
    double tract;  // formant scale; below 1 is a larger creature
    float ring;    // ring-modulation mix
    double ringHz;
    uint32_t seed;
};

Signal voice(const VoiceShape& v) {
    Signal out(1, v.seconds);
    Noise noise(v.seed);
    Oscillator glottis(Oscillator::Shape::Saw), subOsc(Oscillator::Shape::Saw, 0.25);
    Oscillator ringOsc(Oscillator::Shape::Sine);
    Biquad jitter(Biquad::Type::LowPass, 12.0, 0.7);
    Biquad wobble(Biquad::Type::BandPass, 34.0, 1.5);
    Biquad f1(Biquad::Type::BandPass, 500, 5), f2(Biquad::Type::BandPass, 900, 7),
        f3(Biquad::Type::BandPass, 2400, 9);
    Biquad air(Biquad::Type::LowPass, 3000.0, 0.6);
    for (size_t i = 0; i < out.frames(); ++i) {
        const double t = double(i) / kRate;
        if (i % 16 == 0) {
            const double o = std::clamp(v.open(t), 0.0, 1.0);
            f1.set(v.tract * (300 + 450 * o), 5);
            f2.set(v.tract * (750 + 400 * o), 7);
            f3.set(v.tract * (2300 + 250 * o), 9);
        }
        const double drift = 1.0 + 0.9 * jitter.process(noise.white());  // slow random pitch drift
        const double f0 = v.pitch(t) * drift;
        const float source = glottis.next(f0) + float(v.sub(t)) * 0.8f * subOsc.next(f0 * 0.5);
        const float am = std::max(0.0f, 1.0f + float(v.rough(t)) * 6.0f * wobble.process(noise.white()));
        const float excitation = source * am + v.breath * noise.white();
        float s =
            1.0f * f1.process(excitation) + 0.7f * f2.process(excitation) + 0.35f * f3.process(excitation);
        s += v.ring * s * ringOsc.next(v.ringHz);
        out.at(i, 0) = air.process(s) * float(v.amp(t));
    }
    return out;
}

Signal hall(const Signal& dry, float size, float wet, double preDelay, double tail) {
    Reverb::Settings s;
    s.size = size;
    s.damping = 0.45f;
    s.wet = wet;
    s.preDelay = preDelay;
    return Reverb(s).apply(dry, tail);
}

}  // namespace

Signal makeMonsterCall() {
    // A rising moan that breaks upwards, wavers and sinks into a growl, doubled a quarter-tone off.
    VoiceShape call{
        .seconds = 2.7,
        .pitch =
            [](double t) {
                double f =
                    t < 0.4 ? Envelope::glide(t, 78, 168, 0.4) : Envelope::glide(t - 1.3, 168, 52, 1.3);
                if (t >= 0.4 && t < 1.3) f = 168 * (1.0 + 0.22 * std::exp(-std::pow((t - 0.85) / 0.12, 2)));
                return f * (1.0 + 0.035 * std::sin(2 * std::numbers::pi * 5.3 * t));
            },
        .amp = [](double t) { return Envelope::adsr(t, 0.18, 0.5, 0.8, 2.05, 0.65); },
        .open = [](double t) { return t < 0.5 ? 0.3 + 1.4 * t : 1.0 - 0.35 * (t - 0.5); },
        .rough = [](double t) { return 0.25 + 0.3 * t; },
        .sub = [](double t) { return 0.3 + 0.25 * t; },
        .breath = 0.25f,
        .tract = 0.72,
        .ring = 0.35f,
        .ringHz = 67.0,
        .seed = 501,
    };
    Signal dry = voice(call);
    VoiceShape twin = call;
    twin.pitch = [p = call.pitch](double t) { return p(t) * 1.03; };
    twin.seed = 502;
    twin.ringHz = 53.0;
    dry.mix(voice(twin), 0.03, 0.6f);
    Signal out = hall(dry, 0.96f, 0.42f, 0.06, 4.5);
    out.fadeOut(1.5);
    return out;
}

Signal makeMonsterDie() {
    // A groan that falls away, closing and roughening as it goes, ending in a wet gurgle.
    VoiceShape groan{
        .seconds = 2.6,
        .pitch =
            [](double t) {
                return Envelope::glide(t, 150, 36, 2.3) *
                       (1.0 + 0.05 * std::sin(2 * std::numbers::pi * 3.1 * t));
            },
        .amp = [](double t) { return Envelope::adsr(t, 0.06, 0.9, 0.45, 1.9, 0.7); },
        .open = [](double t) { return 0.9 - 0.35 * t; },
        .rough = [](double t) { return 0.2 + 0.35 * t; },
        .sub = [](double t) { return 0.3 + 0.28 * t; },
        .breath = 0.3f,
        .tract = 0.75,
        .ring = 0.2f,
        .ringHz = 41.0,
        .seed = 601,
    };
    Signal dry = voice(groan);
    Noise noise(602);
    for (int k = 0; k < 6; ++k) {
        Signal bubble(1, 0.08);
        Biquad band(Biquad::Type::BandPass, noise.range(180, 380), 4.0);
        for (size_t i = 0; i < bubble.frames(); ++i) {
            const double t = double(i) / kRate;
            bubble.at(i, 0) = band.process(noise.white()) * Envelope::perc(t, 0.004, 0.02);
        }
        bubble.fadeOut(0.02);
        dry.mix(bubble, 1.75 + 0.13 * k + noise.range(0, 0.05f), 1.6f * (1.0f - 0.12f * k));
    }
    Signal out = hall(dry, 0.88f, 0.32f, 0.04, 2.4);
    out.fadeOut(1.0);
    return out;
}

Signal makeMonsterGrowl() {
    // Breathing growl, two breaths per loop; every modulation completes whole cycles in the loop.
    constexpr double loop = 4.0;
    constexpr double w = 2 * std::numbers::pi / loop;
    VoiceShape growl{
        .seconds = 2 * loop + 1.0,
        .pitch = [](double t) { return 58.0 * (1.0 + 0.08 * std::sin(w * t) + 0.03 * std::sin(3 * w * t)); },
        .amp = [](double t) { return 0.3 + 0.7 * std::pow(std::sin(w * t), 2); },
        .open = [](double t) { return 0.3 + 0.2 * std::sin(w * t + 1.0); },
        .rough = [](double) { return 0.75; },
        .sub = [](double) { return 0.7; },
        .breath = 0.35f,
        .tract = 0.7,
        .ring = 0.25f,
        .ringHz = 47.0,
        .seed = 701,
    };
    return voice(growl).loopSegment(loop, loop, 0.8);
}

Signal makeKillSting() {
    // Tritones and minor seconds struck together over a sub hit, with a shriek on top.
    constexpr double seconds = 3.2;
    Signal dry(1, seconds);
    Noise noise(801);
    const double cluster[] = {36, 42, 43, 49, 54, 55, 61, 62};  // C2 F#2 G2 C#3 F#3 G3 C#4 D4
    for (double n : cluster) {
        Signal tone(1, seconds);
        Oscillator a(Oscillator::Shape::Saw, noise.uniform()), b(Oscillator::Shape::Saw, noise.uniform());
        Biquad low(Biquad::Type::LowPass, 8000.0, 0.9);
        const double hz = Instruments::note(n);
        for (size_t i = 0; i < tone.frames(); ++i) {
            const double t = double(i) / kRate;
            if (i % 32 == 0) low.set(Envelope::glide(t, 9000.0, 900.0, 0.9), 0.9);
            const float env = Envelope::adsr(t, 0.004, 0.25, 0.35, 1.2, 2.0);
            tone.at(i, 0) = low.process(0.5f * (a.next(hz * 1.004) + b.next(hz * 0.996))) * env;
        }
        dry.mix(tone, 0.0, 0.35f);
    }
    dry.mix(Instruments::thump(110, 40, 0.25, 0.5, seconds), 0.0, 1.4f);
    Biquad crashHigh(Biquad::Type::HighPass, 2500.0, 0.7);
    Oscillator shriekA(Oscillator::Shape::Saw), shriekB(Oscillator::Shape::Saw);
    Biquad shriekBand(Biquad::Type::BandPass, 2200.0, 2.0);
    for (size_t i = 0; i < dry.frames(); ++i) {
        const double t = double(i) / kRate;
        const float crash = crashHigh.process(noise.white()) * Envelope::perc(t, 0.001, 0.5);
        const double vibrato = 1.0 + 0.012 * std::sin(2 * std::numbers::pi * 7.0 * t);
        const float shriek =
            shriekBand.process(shriekA.next(1760.0 * vibrato) + shriekB.next(1864.7 * vibrato)) *
            Envelope::adsr(t, 0.03, 0.4, 0.5, 0.8, 1.2);
        dry.at(i, 0) += 0.35f * crash + 0.3f * shriek;
    }
    dry.saturate(2.2f);
    Signal out = hall(dry, 0.85f, 0.3f, 0.02, 1.2);
    out.fadeOut(1.2);
    return out;
}

Signal makeMonsterMurmur() {
    // A wandering monster to itself: a low, wet, wordless mutter on the out-breath, rising a little
    // and sinking back, with a click of the throat between two phrases.
    VoiceShape murmur{
        .seconds = 2.2,
        .pitch =
            [](double t) {
                return (t < 1.0 ? Envelope::glide(t, 62, 74, 0.6) : Envelope::glide(t - 1.0, 70, 48, 1.1)) *
                       (1.0 + 0.04 * std::sin(2 * std::numbers::pi * 2.3 * t));
            },
        .amp =
            [](double t) {
                const double phrase = t < 0.95 ? Envelope::adsr(t, 0.15, 0.3, 0.7, 0.7, 0.25)
                                               : Envelope::adsr(t - 1.05, 0.12, 0.4, 0.6, 0.8, 0.35);
                return phrase;
            },
        .open = [](double t) { return 0.25 + 0.25 * std::sin(2 * std::numbers::pi * 1.7 * t); },
        .rough = [](double t) { return 0.45 + 0.2 * t; },
        .sub = [](double) { return 0.6; },
        .breath = 0.45f,
        .tract = 0.68,
        .ring = 0.2f,
        .ringHz = 39.0,
        .seed = 901,
    };
    Signal dry = voice(murmur);
    Signal out = hall(dry, 0.7f, 0.25f, 0.03, 1.2);
    out.fadeIn(0.01);
    out.fadeOut(0.6);
    return out;
}

Signal makeMonsterSnarl() {
    // A provoked monster on the run: a harsh, rasping snarl that tears upwards into a screech,
    // much rougher and higher than its wandering mutter, so that the change is heard at once.
    VoiceShape snarl{
        .seconds = 1.6,
        .pitch =
            [](double t) {
                const double rise =
                    t < 0.35 ? Envelope::glide(t, 120, 260, 0.35) : Envelope::glide(t - 0.35, 260, 150, 1.1);
                return rise * (1.0 + 0.06 * std::sin(2 * std::numbers::pi * 9.0 * t));
            },
        .amp = [](double t) { return Envelope::adsr(t, 0.03, 0.3, 0.8, 1.05, 0.5); },
        .open = [](double t) { return t < 0.35 ? 0.5 + 1.4 * t : 1.0 - 0.4 * (t - 0.35); },
        .rough = [](double) { return 0.95; },
        .sub = [](double t) { return 0.5 - 0.2 * t; },
        .breath = 0.55f,
        .tract = 0.8,
        .ring = 0.45f,
        .ringHz = 83.0,
        .seed = 911,
    };
    Signal dry = voice(snarl);
    VoiceShape twin = snarl;
    twin.pitch = [p = snarl.pitch](double t) { return p(t) * 1.06; };
    twin.seed = 912;
    twin.ringHz = 71.0;
    dry.mix(voice(twin), 0.012, 0.7f);
    dry.saturate(1.8f);
    Signal out = hall(dry, 0.8f, 0.3f, 0.03, 1.4);
    out.fadeIn(0.005);
    out.fadeOut(0.8);
    return out;
}

Signal makeMonsterStep() {
    // A heavy bare foot slapping down: a deep thud, the wet smack of skin and a drag of grit.
    Signal out(1, 0.5);
    Noise noise(921);
    out.mix(Instruments::thump(140.0, 45.0, 0.04, 0.07, 0.35), 0.0, 0.6f);
    Biquad slap(Biquad::Type::BandPass, 900.0, 1.4), grit(Biquad::Type::HighPass, 2500.0, 0.7);
    for (size_t i = 0; i < out.frames(); ++i) {
        const double t = double(i) / kRate;
        const float n = noise.white();
        out.at(i, 0) += 4.0f * slap.process(n) * Envelope::perc(t, 0.0008, 0.02) +
                        0.5f * grit.process(n) * Envelope::smoothStep(t, 0.04, 0.03) *
                            float(std::exp(-std::max(0.0, t - 0.04) / 0.05));
    }
    Signal placed = hall(out, 0.5f, 0.18f, 0.01, 0.0);
    placed.fadeIn(0.002);
    placed.fadeOut(0.08);
    return placed;
}

Signal makeMonsterSkitter() {
    // Claws and knuckles of a low creature scrabbling across the ground: quick uneven clicks.
    Signal out(1, 0.4);
    Noise noise(931);
    double t = 0.0;
    for (int k = 0; k < 6; ++k) {
        Signal tap(1, 0.05);
        Biquad click(Biquad::Type::BandPass, noise.range(1800.0f, 3800.0f), 3.0);
        Biquad thud(Biquad::Type::LowPass, 200.0, 0.8);
        for (size_t i = 0; i < tap.frames(); ++i) {
            const double u = double(i) / kRate;
            const float n = noise.white();
            tap.at(i, 0) = click.process(n) * Envelope::perc(u, 0.0004, 0.004) +
                           1.8f * thud.process(n) * Envelope::perc(u, 0.001, 0.012);
        }
        out.mix(tap, t, noise.range(0.5f, 1.0f));
        t += noise.range(0.03f, 0.055f);
    }
    Signal placed = hall(out, 0.4f, 0.15f, 0.01, 0.0);
    placed.fadeIn(0.002);
    placed.fadeOut(0.06);
    return placed;
}

}  // namespace soundgen
