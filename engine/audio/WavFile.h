#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"

struct SDL_RWops;

namespace engine {

/// A 16-bit PCM RIFF/WAVE file: written whole, read whole, or read a range of frames at a time
/// (music streams from the open file, read through the asset reader). Samples are interleaved by channel.
class WavFile {
public:
    WavFile() = default;
    ~WavFile();
    WavFile(WavFile&& other) noexcept;
    WavFile& operator=(WavFile&& other) noexcept;
    WavFile(const WavFile&) = delete;
    WavFile& operator=(const WavFile&) = delete;

    /// Writes `samples` (interleaved, `channels` per frame), or says why it could not.
    static Status write(const std::string& path, int channels, int sampleRate,
                        std::span<const int16_t> samples);

    /// Opens the file and reads its header, or says why not; the data is read later by readFrames
    /// or readAll.
    Status open(const std::string& path);
    void close();
    bool isOpen() const { return file_ != nullptr; }

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    size_t frames() const { return frames_; }
    double seconds() const { return sampleRate_ > 0 ? double(frames_) / sampleRate_ : 0.0; }

    /// Reads up to out.size() / channels() frames starting at frame `first`; returns the frames read.
    size_t readFrames(size_t first, std::span<int16_t> out);
    /// Reads every frame.
    bool readAll(std::vector<int16_t>& out);

private:
    SDL_RWops* file_ = nullptr;
    long dataOffset_ = 0;
    size_t frames_ = 0;
    int channels_ = 0;
    int sampleRate_ = 0;
    size_t position_ = 0;  // next frame the file pointer is at
};

}  // namespace engine
