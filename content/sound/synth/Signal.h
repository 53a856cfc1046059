#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundgen {

inline constexpr int kRate = 44100;

/// A block of floating-point audio, interleaved by channel, at kRate.
class Signal {
public:
    Signal(int channels, double seconds);

    int channels() const { return channels_; }
    size_t frames() const { return frames_; }
    double seconds() const { return double(frames_) / kRate; }

    float& at(size_t frame, int channel) { return data_[frame * size_t(channels_) + size_t(channel)]; }
    float at(size_t frame, int channel) const { return data_[frame * size_t(channels_) + size_t(channel)]; }
    void add(size_t frame, int channel, float v) {
        if (frame < frames_) at(frame, channel) += v;
    }
    /// Adds a mono value to every channel, panned with constant power (-1 left .. 1 right).
    void addPanned(size_t frame, float v, float pan);

    /// Mixes `other` in from `offsetSeconds`; a mono source is panned into a stereo one.
    void mix(const Signal& other, double offsetSeconds, float gain = 1.0f, float pan = 0.0f);

    float peak() const;
    void gain(float g);
    void normalizePeak(float dbfs);
    /// tanh saturation with the given drive, scaled back to the original peak.
    void saturate(float drive);
    void fadeIn(double seconds);
    void fadeOut(double seconds);
    /// Drops everything after `seconds`.
    void truncate(double seconds);

    /// Keeps [start, start + length) and cross-fades the audio that follows it into the beginning,
    /// so that the last frame runs on into the first without a jump.
    Signal loopSegment(double start, double length, double crossfade) const;

    /// 16-bit samples with triangular dither from a fixed seed (the same bytes every build).
    std::vector<int16_t> toPcm16(uint32_t seed) const;

private:
    int channels_;
    size_t frames_;
    std::vector<float> data_;
};

}  // namespace soundgen
