/*
 * Adds a reverb tail to a signal. apply sums the input to mono, delays it, and feeds it to each
 * side's parallel combs, whose sum then passes through that side's allpasses in series before
 * being blended with the dry sound. The comb and allpass buffers belong to the object, while the
 * pre-delay line is local to each call.
 */
#include "content/sound/synth/Reverb.h"

#include <algorithm>

namespace soundgen {

namespace {

// Delay lengths in samples at kRate: 1116 is about 25 ms. Their differing lengths keep the echoes
// from piling up at the same instants.
constexpr int kCombTuning[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllpassTuning[] = {556, 441, 341, 225};
constexpr int kStereoSpread = 23;

}  // namespace

float Reverb::Comb::process(float x, float feedback, float damp) {
    const float out = buffer[index];
    // A one-pole low-pass inside the loop, so high frequencies lose more on each pass than low
    // ones. Its gain for a constant signal is 1, which leaves feedback to set the decay.
    store = out * (1.0f - damp) + store * damp;
    buffer[index] = x + store * feedback;
    if (++index == buffer.size()) index = 0;
    return out;
}

float Reverb::Allpass::process(float x) {
    const float delayed = buffer[index];
    buffer[index] = x + delayed * 0.5f;
    if (++index == buffer.size()) index = 0;
    return delayed - x;
}

Reverb::Reverb(const Settings& s) : settings_(s) {
    for (int c = 0; c < 2; ++c) {
        for (int n : kCombTuning)
            combs_[c].push_back(Comb{std::vector<float>(size_t(n + c * kStereoSpread))});
        for (int n : kAllpassTuning) {
            allpasses_[c].push_back(Allpass{std::vector<float>(size_t(n + c * kStereoSpread))});
        }
    }
}

Signal Reverb::apply(const Signal& in, double tail) {
    const bool mono = in.channels() == 1;
    Signal out(mono ? 1 : 2, in.seconds() + tail);
    // Feedback runs from 0.7 to 0.98, and the clamp holds it below 1 so that the tail dies away.
    // The default size 0.8 gives 0.924.
    const float feedback = 0.7f + 0.28f * std::clamp(settings_.size, 0.0f, 1.0f);
    const float damp = 0.4f * std::clamp(settings_.damping, 0.0f, 1.0f);
    // At width 1 each side hears only its own reverb (wet2 is 0); at width 0 both gains are 1.5 *
    // wet and the two sides get the same reverb.
    const float wet1 = 3.0f * settings_.wet * (0.5f + settings_.width / 2.0f);
    const float wet2 = 3.0f * settings_.wet * (0.5f - settings_.width / 2.0f);
    const size_t pre = size_t(settings_.preDelay * kRate);
    std::vector<float> delayLine(pre + 1, 0.0f);
    size_t delayIndex = 0;
    for (size_t i = 0; i < out.frames(); ++i) {
        float l = 0.0f, r = 0.0f;
        if (i < in.frames()) {
            l = in.at(i, 0);
            r = in.channels() > 1 ? in.at(i, 1) : l;
        }
        delayLine[delayIndex] = (l + r) * 0.015f;
        delayIndex = (delayIndex + 1) % delayLine.size();
        // Read after the index moves on, this is the oldest slot, pre samples back: 882 for 0.02
        // s. With no pre-delay the line has one slot and returns the value just written.
        const float input = delayLine[delayIndex];
        float wl = 0.0f, wr = 0.0f;
        for (auto& comb : combs_[0]) wl += comb.process(input, feedback, damp);
        for (auto& comb : combs_[1]) wr += comb.process(input, feedback, damp);
        for (auto& ap : allpasses_[0]) wl = ap.process(wl);
        for (auto& ap : allpasses_[1]) wr = ap.process(wr);
        if (mono) {
            out.at(i, 0) = l * settings_.dry + (wl + wr) * 1.5f * settings_.wet;
        } else {
            out.at(i, 0) = l * settings_.dry + wl * wet1 + wr * wet2;
            out.at(i, 1) = r * settings_.dry + wr * wet1 + wl * wet2;
        }
    }
    return out;
}

}  // namespace soundgen
