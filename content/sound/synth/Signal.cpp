/*
 * Holds the sample buffer and the operations on it: mixing, level changes, fades, looping and
 * conversion to 16-bit. Data is interleaved, so frame f of channel c sits at f * channels + c, and
 * frames_ and data_ must change together. Most operations edit in place, while loopSegment and
 * toPcm16 return new data.
 */
#include "content/sound/synth/Signal.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "content/sound/synth/Noise.h"

namespace soundgen {

Signal::Signal(int channels, double seconds)
    : channels_(channels),
      frames_(size_t(std::max(0.0, seconds) * kRate)),
      data_(frames_ * size_t(channels), 0.0f) {}

void Signal::addPanned(size_t frame, float v, float pan) {
    if (frame >= frames_) return;
    if (channels_ == 1) {
        at(frame, 0) += v;
        return;
    }
    // Maps pan to an angle from 0 to pi/2. The centre gives pi/4 and a gain of about 0.707 per
    // side, so the squares of the two gains always sum to 1.
    const float a = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * float(std::numbers::pi) / 4.0f;
    at(frame, 0) += v * std::cos(a);
    at(frame, 1) += v * std::sin(a);
}

void Signal::mix(const Signal& other, double offsetSeconds, float gain, float pan) {
    const long offset = std::lround(offsetSeconds * kRate);
    for (size_t i = 0; i < other.frames(); ++i) {
        const long f = offset + long(i);
        // A negative offset drops the start of the source; frames past the end of this signal are
        // dropped too, as mixing never lengthens it.
        if (f < 0) continue;
        if (size_t(f) >= frames_) break;
        // With equal channel counts pan is ignored.
        if (other.channels() == channels_) {
            for (int c = 0; c < channels_; ++c) at(size_t(f), c) += gain * other.at(i, c);
        } else if (other.channels() == 1) {
            addPanned(size_t(f), gain * other.at(i, 0), pan);
        } else {
            float sum = 0.0f;
            for (int c = 0; c < other.channels(); ++c) sum += other.at(i, c);
            // A source with several channels going into mono is averaged, so its level does not
            // grow with the channel count.
            at(size_t(f), 0) += gain * sum / float(other.channels());
        }
    }
}

float Signal::peak() const {
    float p = 0.0f;
    for (float v : data_) p = std::max(p, std::fabs(v));
    return p;
}

void Signal::gain(float g) {
    for (float& v : data_) v *= g;
}

void Signal::normalizePeak(float dbfs) {
    const float p = peak();
    // Silence is left as it is, which avoids dividing by zero. A target of -6 dB sets the peak to
    // about 0.501.
    if (p > 0.0f) gain(std::pow(10.0f, dbfs / 20.0f) / p);
}

void Signal::saturate(float drive) {
    const float before = peak();
    if (before <= 0.0f) return;
    // Dividing by the peak first makes drive act the same on quiet and loud signals.
    for (float& v : data_) v = std::tanh(drive * v / before);
    normalizePeak(20.0f * std::log10(before));
}

void Signal::fadeIn(double seconds) {
    const size_t n = std::min(frames_, size_t(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        const float g = float(i) / float(n);
        for (int c = 0; c < channels_; ++c) at(i, c) *= g;
    }
}

void Signal::fadeOut(double seconds) {
    const size_t n = std::min(frames_, size_t(seconds * kRate));
    for (size_t i = 0; i < n; ++i) {
        // Counts back from the end: the last frame gets gain 0 and earlier ones rise towards 1.
        // With n = 0 the loop never runs, so there is no division by zero.
        const float g = float(i) / float(n);
        for (int c = 0; c < channels_; ++c) at(frames_ - 1 - i, c) *= g;
    }
}

void Signal::truncate(double seconds) {
    frames_ = std::min(frames_, size_t(seconds * kRate));
    data_.resize(frames_ * size_t(channels_));
}

Signal Signal::loopSegment(double start, double length, double crossfade) const {
    Signal out(channels_, length);
    const size_t first = size_t(start * kRate);
    const size_t n = out.frames();
    // The fade cannot be longer than the segment.
    const size_t x = std::min(n, size_t(crossfade * kRate));
    for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < channels_; ++c) {
            // Reads past the end of the source repeat its last frame, so the source must hold at
            // least one.
            float v = at(std::min(first + i, frames_ - 1), c);
            if (i < x) {
                // Half-way between a linear and an equal-power fade: correlated (tonal) parts keep
                // their level, uncorrelated (noise, reverb) parts dip by at most 1.5 dB.
                const double t = double(i) / double(x);
                const double in = 0.5 * (t + std::sin(t * std::numbers::pi / 2));
                const double outGain = 0.5 * ((1 - t) + std::cos(t * std::numbers::pi / 2));
                // At i = 0 the gains are 0 and 1, so the first output frame is source frame first
                // + n, the one that directly follows the last output frame.
                const float tail = at(std::min(first + n + i, frames_ - 1), c);
                v = float(in * v + outGain * tail);
            }
            out.at(i, c) = v;
        }
    }
    return out;
}

std::vector<int16_t> Signal::toPcm16(uint32_t seed) const {
    Noise dither(seed);
    std::vector<int16_t> pcm(data_.size());
    for (size_t i = 0; i < data_.size(); ++i) {
        // +-1 LSB triangular, the two draws in turn: an operator's operands have no order.
        const float a = dither.uniform();
        const float b = dither.uniform();
        const float tpdf = (a - b) * 0.5f;
        const float s = std::round(data_[i] * 32767.0f + tpdf);
        // The clamp comes before the cast, since converting an out-of-range float to an integer is
        // undefined. The range is symmetric, so -32768 never occurs.
        pcm[i] = int16_t(std::clamp(s, -32767.0f, 32767.0f));
    }
    return pcm;
}

}  // namespace soundgen
