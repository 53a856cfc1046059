/*
 * Writes a fixed 44-byte header followed by the samples, and reads files back by walking their
 * chunks. open stops at the data chunk and notes its offset and frame count, and readFrames then
 * computes file offsets from those. position_ mirrors the open file's pointer, so consecutive
 * reads need no seek. Header fields go through the little-endian helpers, while samples are copied
 * as they lie in memory.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <SDL.h>

#include "engine/core/AssetReader.h"

namespace engine {

namespace {

// Lowest byte first, as RIFF stores its numbers; get16 and get32 undo it on any host.
void put16(std::vector<unsigned char>& b, uint16_t v) {
    b.push_back(v & 0xff);
    b.push_back(v >> 8);
}
void put32(std::vector<unsigned char>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xff);
}
uint16_t get16(const unsigned char* p) {
    return uint16_t(p[0] | (p[1] << 8));
}
uint32_t get32(const unsigned char* p) {
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

constexpr uint16_t kFormatPcm = 1;
// With this tag the real format code comes later in the chunk, at byte 24.
constexpr uint16_t kFormatExtensible = 0xfffe;

}  // namespace

WavFile::~WavFile() {
    close();
}

WavFile::WavFile(WavFile&& other) noexcept {
    *this = std::move(other);
}

WavFile& WavFile::operator=(WavFile&& other) noexcept {
    if (this != &other) {
        close();
        // Taking the handle leaves `other` with null, so its destructor does not close the file
        // now held here.
        file_ = std::exchange(other.file_, nullptr);
        dataOffset_ = other.dataOffset_;
        frames_ = other.frames_;
        channels_ = other.channels_;
        sampleRate_ = other.sampleRate_;
        position_ = other.position_;
    }
    return *this;
}

Status WavFile::write(const std::string& path, int channels, int sampleRate,
                      std::span<const int16_t> samples) {
    if (channels < 1 || sampleRate < 1 || samples.size() % size_t(channels) != 0)
        return Status::failure(path + ": invalid PCM layout");
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<unsigned char> header;
    header.reserve(44);
    header.insert(header.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36. One second of stereo at 48000
    // Hz has 192000 data bytes, so 192036 is stored.
    put32(header, 36 + dataBytes);
    header.insert(header.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(header, 16);
    put16(header, kFormatPcm);
    put16(header, uint16_t(channels));
    put32(header, uint32_t(sampleRate));
    put32(header, uint32_t(sampleRate * channels * 2));
    put16(header, uint16_t(channels * 2));
    put16(header, 16);
    header.insert(header.end(), {'d', 'a', 't', 'a'});
    put32(header, dataBytes);

    // Samples are stored little-endian, as on every platform the game targets.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return Status::failure(path + ": cannot write: " + std::strerror(errno));
    // An empty span may hold a null pointer, so it is not passed to fwrite.
    bool ok = std::fwrite(header.data(), 1, header.size(), f) == header.size() &&
              (samples.empty() || std::fwrite(samples.data(), 2, samples.size(), f) == samples.size());
    // fclose comes first in the expression so that it runs even after a failed write; it also
    // flushes, so its own failure means data was lost.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) return Status::failure(path + ": write failed");
    return {};
}

Status WavFile::open(const std::string& path) {
    close();
    auto opened = AssetReader::openPath(path);
    if (!opened) return Status::failure(opened.error());
    SDL_RWops* f = opened.value();
    // file_ is not set until the end of open, so a failure has to close the local handle itself.
    auto fail = [&](const std::string& why) {
        SDL_RWclose(f);
        return Status::failure(path + ": " + why);
    };
    unsigned char riff[12];
    if (SDL_RWread(f, riff, 1, 12) != 12 || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0) {
        return fail("not a RIFF/WAVE file");
    }
    bool haveFormat = false;
    int channels = 0, rate = 0;
    for (;;) {
        unsigned char chunk[8];
        if (SDL_RWread(f, chunk, 1, 8) != 8) return fail("no data chunk");
        const uint32_t size = get32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[40] = {};
            // The upper bound keeps the read inside `fmt`; 16 bytes is the plain PCM layout.
            if (size < 16 || size > sizeof fmt || SDL_RWread(f, fmt, 1, size) != size) {
                return fail("bad format chunk");
            }
            const uint16_t tag = get16(fmt);
            const uint16_t bits = get16(fmt + 14);
            const bool pcm =
                tag == kFormatPcm || (tag == kFormatExtensible && size >= 26 && get16(fmt + 24) == 1);
            if (!pcm || bits != 16) return fail("only 16-bit PCM is supported");
            channels = get16(fmt + 2);
            rate = int(get32(fmt + 4));
            if (channels < 1 || channels > 2 || rate < 1) return fail("unsupported channel count or rate");
            haveFormat = true;
            // Chunks start at even offsets, so an odd size is followed by one padding byte.
            if (size & 1) SDL_RWseek(f, 1, RW_SEEK_CUR);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // The frame count below divides by the channel count, which comes from the format
            // chunk.
            if (!haveFormat) return fail("data chunk before format chunk");
            dataOffset_ = long(SDL_RWtell(f));
            // A truncated file keeps what it has; the header's size may overstate it.
            const long available = long(SDL_RWsize(f)) - dataOffset_;
            // If the header claims 1000 bytes but 600 are left, a stereo file gets 600 / 4 = 150
            // frames; a partial last frame is dropped by the division.
            const size_t bytes = std::min<size_t>(size, size_t(std::max(0L, available)));
            frames_ = bytes / (2 * size_t(channels));
            SDL_RWseek(f, dataOffset_, RW_SEEK_SET);
            break;
        } else {
            // Skips a chunk of another kind with its padding: 25 bytes of content starting at
            // offset 20 lead to 46.
            const Sint64 next = SDL_RWtell(f) + Sint64(size) + Sint64(size & 1);
            if (next > SDL_RWsize(f) || SDL_RWseek(f, next, RW_SEEK_SET) != next)
                return fail("truncated chunk");
        }
    }
    file_ = f;
    channels_ = channels;
    sampleRate_ = rate;
    position_ = 0;
    return {};
}

void WavFile::close() {
    if (file_) SDL_RWclose(file_);
    file_ = nullptr;
    frames_ = 0;
    channels_ = 0;
    sampleRate_ = 0;
    position_ = 0;
}

size_t WavFile::readFrames(size_t first, std::span<int16_t> out) {
    if (!file_ || first >= frames_) return 0;
    const size_t wanted = std::min(out.size() / size_t(channels_), frames_ - first);
    // Seeks just when the read does not follow on from the last one. For stereo data at offset 44,
    // frame 100 lies at 44 + 400 = 444.
    if (first != position_) {
        const Sint64 at = dataOffset_ + Sint64(first * 2 * size_t(channels_));
        if (SDL_RWseek(file_, at, RW_SEEK_SET) != at) return 0;
        position_ = first;
    }
    // Reads in units of one frame, so the result counts whole frames and may be less than wanted.
    const size_t got = SDL_RWread(file_, out.data(), 2 * size_t(channels_), wanted);
    position_ += got;
    return got;
}

// False when the file gives fewer frames than open counted; `out` keeps its full size even then.
bool WavFile::readAll(std::vector<int16_t>& out) {
    out.resize(frames_ * size_t(channels_));
    return readFrames(0, out) == frames_;
}

}  // namespace engine
