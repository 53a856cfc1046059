#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Result.h"

struct SDL_RWops;
struct stb_vorbis;

namespace engine {

/// An Ogg Vorbis file decoded a range of frames at a time from the open file, read in chunks
/// through the asset reader: clips are decoded whole at load, music and ambience loops stream.
/// Samples are 16-bit, interleaved by channel. A file's `LEAD_IN_FRAMES` comment names the frames
/// coded before the clip and as many after it, which are dropped; the length follows from the last
/// page's position, so a decoder that runs short is padded with silence to it. A file commented
/// `LOOP=1` fades its last frames into the lead-in's, so that it runs on from its end into its start.
class VorbisFile {
public:
    /// The longest file accepted: an hour at 48 kHz.
    static constexpr uint64_t kMaxFrames = 3600ull * 48000ull;
    /// The frames over which a loop's end fades into what leads into its start.
    static constexpr size_t kSeamFrames = 256;
    /// The decoder's memory, held by the file: over twice what a stereo file at the best quality
    /// needs. A damaged file asking for more is refused, and nothing the decoder takes outlives it.
    static constexpr size_t kDecoderBytes = 512 * 1024;

    VorbisFile() = default;
    ~VorbisFile();
    VorbisFile(VorbisFile&& other) noexcept;
    VorbisFile& operator=(VorbisFile&& other) noexcept;
    VorbisFile(const VorbisFile&) = delete;
    VorbisFile& operator=(const VorbisFile&) = delete;

    /// Opens the file and reads its headers and length, or says why not, naming the file.
    Status open(const std::string& path);
    void close();
    bool isOpen() const { return file_ != nullptr; }

    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    size_t frames() const { return frames_; }
    double seconds() const { return sampleRate_ > 0 ? double(frames_) / sampleRate_ : 0.0; }

    /// Reads up to out.size() / channels() frames starting at frame `first`; returns the frames
    /// read (0 past the end or on a decoding error). Reading on from where the last read ended is
    /// the fast path; going back restarts the decoder at the file's start.
    size_t readFrames(size_t first, std::span<int16_t> out);
    /// Reads every frame.
    bool readAll(std::vector<int16_t>& out);

private:
    Status startDecoder();
    /// Decodes the next packet into pending_; false at the end of the data or on an error.
    bool decodeMore();
    /// Reads more of the file behind what is buffered; false at its end.
    bool readMore();

    SDL_RWops* file_ = nullptr;
    stb_vorbis* decoder_ = nullptr;
    std::unique_ptr<char[]> decoderMemory_;
    std::string path_;
    std::vector<unsigned char> input_;  // bytes read and not yet taken by the decoder
    size_t inputStart_ = 0;
    bool inputEnded_ = false;
    std::vector<int16_t> pending_;  // frames decoded and not yet returned
    size_t pendingStart_ = 0;       // in samples
    bool decoderEnded_ = false;
    size_t leadIn_ = 0;              // frames coded before the clip, and after it
    size_t toSkip_ = 0;              // of those, not yet dropped
    std::vector<int16_t> leadTail_;  // a loop's: the lead-in's last frames, its end fades into
    bool loop_ = false;
    size_t frames_ = 0;
    int channels_ = 0;
    int sampleRate_ = 0;
    size_t position_ = 0;  // the frame the next sequential read returns
};

}  // namespace engine
