#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

/// A sound loaded by name. Short clips are held decoded in memory and uploaded to one OpenAL
/// buffer; long ones (music) are streamed from their file by each voice that plays them.
class AudioClip {
public:
    /// Clips longer than this are streamed.
    static constexpr double kStreamAboveSeconds = 10.0;

    /// Reads the Ogg Vorbis file at `path`, or says why it cannot.
    static Result<std::shared_ptr<AudioClip>> load(const std::string& name, const std::string& path);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    size_t frames() const { return frames_; }
    /// Playing time in seconds.
    float length() const { return sampleRate_ > 0 ? float(double(frames_) / sampleRate_) : 0.0f; }
    bool streamed() const { return streamed_; }
    const std::vector<int16_t>& samples() const { return samples_; }

    /// The OpenAL buffer of a resident clip, created on first use in the current context (0 when
    /// streamed or when no context is current).
    unsigned buffer() const;
    /// Deletes the OpenAL buffer; called before the device closes.
    void releaseBuffer() const;

private:
    AudioClip() = default;

    std::string name_;
    std::string path_;
    int channels_ = 0;
    int sampleRate_ = 0;
    size_t frames_ = 0;
    bool streamed_ = false;
    std::vector<int16_t> samples_;
    mutable unsigned buffer_ = 0;
};

}  // namespace engine
