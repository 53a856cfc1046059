/*
 * Decodes Ogg Vorbis through stb_vorbis's push interface, turning file bytes into 16-bit frames on
 * demand. open takes the length from the last intact page, then startDecoder parses the headers
 * and comments. From there readFrames pulls: decodeMore turns input_ into pending_, readMore
 * refills input_ from the file, and the lead-in is dropped before frame 0 is counted. position_,
 * toSkip_ and the two buffers describe one point in the stream, so going back means resetting them
 * together in startDecoder.
 */
#include "engine/audio/VorbisFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include <SDL.h>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include "engine/core/AssetReader.h"

namespace engine {

namespace {

constexpr size_t kReadChunk = 16 * 1024;
// A page is at most 65307 bytes, so the last whole one lies within this much of the end.
constexpr size_t kTailBytes = 128 * 1024;
// Headers or a single packet larger than this are not a file this game wrote.
constexpr size_t kMaxBuffered = 4 * 1024 * 1024;
// The fixed part of a page's header; its last byte, at 26, counts the segment sizes that follow
// it.
constexpr size_t kPageHeader = 27;

/// Ogg's page checksum: CRC-32, polynomial 0x04c11db7, not reflected, starting from 0.
uint32_t oggCrc(const unsigned char* p, size_t n) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            // For entry 1, 0x01000000 reaches 0x80000000 after seven shifts; the eighth drops that
            // bit and leaves 0x04c11db7.
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ p[i]) & 0xff];
    return crc;
}

// Little-endian, built byte by byte from the highest, so neither the host's byte order nor the
// alignment of `p` matters.
uint64_t get64(const unsigned char* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

/// The position (in frames) at the end of the last whole, intact page of `tail` that ends a
/// packet; the stream's length.
std::optional<uint64_t> lastGranule(std::vector<unsigned char> tail) {
    // Scans backwards from the last place a whole header fits: with 100 bytes the first `at` is
    // 73. A tail shorter than a header skips the loop.
    for (size_t at = tail.size() < kPageHeader ? 0 : tail.size() - kPageHeader + 1; at-- > 0;) {
        unsigned char* page = tail.data() + at;
        if (std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) continue;
        const size_t segments = page[26];
        // "OggS" may also turn up by chance inside packet data, so the sizes are checked against
        // the buffer before anything is read through them, and the checksum decides.
        if (at + kPageHeader + segments > tail.size()) continue;
        size_t body = 0;
        for (size_t s = 0; s < segments; ++s) body += page[kPageHeader + s];
        const size_t length = kPageHeader + segments + body;
        if (at + length > tail.size()) continue;
        unsigned char stored[4];
        std::memcpy(stored, page + 22, 4);
        std::memset(page + 22, 0, 4);  // the checksum is taken with its own field zeroed
        const uint32_t crc = oggCrc(page, length);
        // Put back because a candidate found further towards the front may span these bytes in its
        // own checksum.
        std::memcpy(page + 22, stored, 4);
        const bool intact = crc == (uint32_t(stored[0]) | uint32_t(stored[1]) << 8 |
                                    uint32_t(stored[2]) << 16 | uint32_t(stored[3]) << 24);
        const uint64_t granule = get64(page + 6);
        // A position of all ones marks a page on which no packet ends, so it says nothing about
        // the length.
        if (intact && granule != ~uint64_t(0)) return granule;
    }
    return std::nullopt;
}

// Scales by 32767 and clamps before the cast, as an out-of-range float has no defined int16_t
// value: 1.0 gives 32767, and 1.5 gives 32767 too. NaN is caught first because clamp would let it
// through.
int16_t toPcm16(float v) {
    if (!(v == v)) return 0;  // NaN from damaged data
    return int16_t(std::lrint(std::clamp(v * 32767.0f, -32768.0f, 32767.0f)));
}

}  // namespace

VorbisFile::~VorbisFile() {
    close();
}

VorbisFile::VorbisFile(VorbisFile&& other) noexcept {
    *this = std::move(other);
}

VorbisFile& VorbisFile::operator=(VorbisFile&& other) noexcept {
    if (this != &other) {
        close();
        file_ = std::exchange(other.file_, nullptr);
        decoder_ = std::exchange(other.decoder_, nullptr);
        // The decoder lives inside this block, so both must move together; moving the pointer
        // leaves the block where it is and decoder_ stays valid.
        decoderMemory_ = std::move(other.decoderMemory_);
        path_ = std::move(other.path_);
        input_ = std::move(other.input_);
        inputStart_ = other.inputStart_;
        inputEnded_ = other.inputEnded_;
        pending_ = std::move(other.pending_);
        pendingStart_ = other.pendingStart_;
        decoderEnded_ = other.decoderEnded_;
        leadIn_ = other.leadIn_;
        toSkip_ = other.toSkip_;
        leadTail_ = std::move(other.leadTail_);
        loop_ = other.loop_;
        frames_ = other.frames_;
        channels_ = other.channels_;
        sampleRate_ = other.sampleRate_;
        position_ = other.position_;
        // The handles are already null here, so this closes nothing twice and just resets the
        // counters left in `other`.
        other.close();
    }
    return *this;
}

Status VorbisFile::open(const std::string& path) {
    close();
    auto opened = AssetReader::openPath(path);
    if (!opened) return Status::failure(opened.error());
    file_ = opened.value();
    path_ = path;
    // Takes the reason, closes whatever was opened so far and names the file, so a failed open
    // leaves the object closed.
    auto fail = [&](const std::string& why) {
        close();
        return Status::failure(path + ": " + why);
    };
    const Sint64 size = SDL_RWsize(file_);
    if (size < 0) return fail("cannot tell its size");
    // A file shorter than kTailBytes is read whole, which makes the seek below go to 0.
    std::vector<unsigned char> tail(std::min<size_t>(size_t(size), kTailBytes));
    if (SDL_RWseek(file_, size - Sint64(tail.size()), RW_SEEK_SET) < 0 ||
        SDL_RWread(file_, tail.data(), 1, tail.size()) != tail.size())
        return fail("cannot be read");
    const std::optional<uint64_t> end = lastGranule(std::move(tail));
    if (!end) return fail("not an Ogg stream, or cut short: no intact last page");
    if (Status started = startDecoder(); !started) return fail(started.error());
    // Has to follow startDecoder, which sets leadIn_. With a lead-in of 1000 and an end position
    // of 50000, the clip is 48000 frames long.
    if (*end > kMaxFrames + 2 * leadIn_)
        return fail("its length of " + std::to_string(*end) + " frames is out of range");
    // A file cut short of its lead-in and lead-out has nothing of the clip left.
    frames_ = size_t(*end > 2 * leadIn_ ? *end - 2 * leadIn_ : 0);
    // Half the clip at most, so the fade never starts before frame 0. The size set here stays
    // across restarts, and readFrames fills the contents while it drops the lead-in.
    leadTail_.assign(loop_ ? std::min({kSeamFrames, leadIn_, frames_ / 2}) * size_t(channels_) : 0, 0);
    return {};
}

// Rewinds to the file's first byte and opens a new decoder, for open and for each backward read.
// Both buffers and the counters are reset first, since leftovers from the old position would be
// taken for the start. frames_ and the size of leadTail_ are kept.
Status VorbisFile::startDecoder() {
    if (decoder_) stb_vorbis_close(decoder_);
    decoder_ = nullptr;
    input_.clear();
    inputStart_ = 0;
    inputEnded_ = false;
    pending_.clear();
    pendingStart_ = 0;
    decoderEnded_ = false;
    position_ = 0;
    if (SDL_RWseek(file_, 0, RW_SEEK_SET) != 0) return Status::failure("cannot seek to its start");
    while (!decoder_) {
        // The push interface wants all headers in one block, so each failed try adds a chunk and
        // passes everything again from the start. inputStart_ stays 0 until the decoder reports
        // how much it used.
        if (!readMore()) return Status::failure("not an Ogg Vorbis stream, or its headers are cut short");
        if (!decoderMemory_) decoderMemory_ = std::make_unique<char[]>(kDecoderBytes);
        const stb_vorbis_alloc memory{decoderMemory_.get(), int(kDecoderBytes)};
        int used = 0, code = 0;
        decoder_ = stb_vorbis_open_pushdata(input_.data(), int(input_.size()), &used, &code, &memory);
        if (decoder_) {
            inputStart_ = size_t(used);
        } else if (code == VORBIS_outofmem)
            return Status::failure("its decoder needs more than " + std::to_string(kDecoderBytes / 1024) +
                                   " KiB");
        else if (code != VORBIS_need_more_data)
            return Status::failure("not an Ogg Vorbis stream (decoder error " + std::to_string(code) + ")");
    }
    const stb_vorbis_info info = stb_vorbis_get_info(decoder_);
    if (info.channels < 1 || info.channels > 2 || info.sample_rate < 1 || info.sample_rate > 192000)
        return Status::failure("unsupported channel count or rate");
    channels_ = info.channels;
    sampleRate_ = int(info.sample_rate);
    leadIn_ = 0;
    const stb_vorbis_comment comments = stb_vorbis_get_comment(decoder_);
    constexpr std::string_view kLeadIn = "LEAD_IN_FRAMES=";
    for (int i = 0; i < comments.comment_list_length; ++i) {
        const std::string_view c = comments.comment_list[i] ? comments.comment_list[i] : "";
        // The name matches in either case. A comment with nothing after the "=" is passed over and
        // leaves the lead-in at 0.
        if (c.size() <= kLeadIn.size() ||
            !std::equal(kLeadIn.begin(), kLeadIn.end(), c.begin(),
                        [](char a, char b) { return a == std::toupper(static_cast<unsigned char>(b)); }))
            continue;
        size_t n = 0;
        for (char d : c.substr(kLeadIn.size())) {
            // Testing `n` before the next digit is added bounds it to ten times kMaxFrames plus 9,
            // so it cannot overflow.
            if (d < '0' || d > '9' || n > kMaxFrames)
                return Status::failure("its comment LEAD_IN_FRAMES is not a frame count");
            n = n * 10 + size_t(d - '0');
        }
        leadIn_ = n;
    }
    loop_ = false;
    for (int i = 0; i < comments.comment_list_length; ++i)
        loop_ = loop_ || (comments.comment_list[i] && std::string_view(comments.comment_list[i]) == "LOOP=1");
    // Counted down by readFrames; position_ stays 0 until it reaches 0.
    toSkip_ = leadIn_;
    return {};
}

bool VorbisFile::readMore() {
    if (inputEnded_) return false;
    // Drops the bytes already decoded, so the buffer grows just by what the decoder could not use
    // yet. This shifts the data, and pointers into input_ from before the call are void.
    input_.erase(input_.begin(), input_.begin() + std::ptrdiff_t(inputStart_));
    inputStart_ = 0;
    if (input_.size() >= kMaxBuffered) return false;
    const size_t had = input_.size();
    input_.resize(had + kReadChunk);
    const size_t got = SDL_RWread(file_, input_.data() + had, 1, kReadChunk);
    input_.resize(had + got);
    // An empty read counts as the end, and stays so until startDecoder clears the flag.
    if (got == 0) inputEnded_ = true;
    return got > 0;
}

// Replaces pending_ rather than adding to it, so readFrames calls it when everything there is used
// up.
bool VorbisFile::decodeMore() {
    if (!decoder_) return false;
    for (;;) {
        int channels = 0, samples = 0;
        float** out = nullptr;
        const size_t available = input_.size() - inputStart_;
        const int used = available == 0
                             ? 0
                             : stb_vorbis_decode_frame_pushdata(decoder_, input_.data() + inputStart_,
                                                                int(available), &channels, &out, &samples);
        inputStart_ += size_t(std::clamp(used, 0, int(available)));
        // A packet can be consumed without giving samples, as the first one does, since Vorbis
        // overlaps each block with the one before. The loop then goes on to the next.
        if (samples > 0 && out && channels == channels_) {
            pending_.resize(size_t(samples) * size_t(channels_));
            for (int i = 0; i < samples; ++i)
                for (int c = 0; c < channels_; ++c) pending_[size_t(i * channels_ + c)] = toPcm16(out[c][i]);
            pendingStart_ = 0;
            return true;
        }
        if (used <= 0 && !readMore()) return false;  // the decoder needs more than there is
    }
}

void VorbisFile::close() {
    // Before decoderMemory_ is released, because the decoder's own state lies in that block.
    if (decoder_) stb_vorbis_close(decoder_);
    decoder_ = nullptr;
    decoderMemory_.reset();
    if (file_) SDL_RWclose(file_);
    file_ = nullptr;
    input_.clear();
    pending_.clear();
    inputStart_ = pendingStart_ = 0;
    inputEnded_ = decoderEnded_ = false;
    leadIn_ = toSkip_ = 0;
    leadTail_.clear();
    loop_ = false;
    frames_ = 0;
    channels_ = 0;
    sampleRate_ = 0;
    position_ = 0;
}

// Each pass does one thing: refill pending_, drop lead-in, skip up to `first`, or copy out. Frames
// leave pending_ in stream order, which keeps position_ equal to first + got while copying.
size_t VorbisFile::readFrames(size_t first, std::span<int16_t> out) {
    if (!file_ || first >= frames_) return 0;
    const size_t ch = size_t(channels_);
    // After a restart position_ is 0, and the frames up to `first` are decoded again and thrown
    // away below.
    if (first < position_ && !startDecoder()) return 0;
    const size_t wanted = std::min(out.size() / ch, frames_ - first);
    size_t got = 0;
    while (got < wanted) {
        const size_t pendingFrames = (pending_.size() - pendingStart_) / ch;
        if (pendingFrames == 0) {
            if (!decoderEnded_ && decodeMore()) continue;
            // The decoder ran out short of the length the last page gives: silence up to it.
            decoderEnded_ = true;
            // Never empty, as position_ is below frames_ while frames are still wanted; longer
            // gaps take several passes of up to 4096 frames.
            pending_.assign(std::min<size_t>(frames_ - position_, 4096) * ch, 0);
            pendingStart_ = 0;
            continue;
        }
        if (toSkip_ > 0) {
            // With a lead-in of 1000 and a seam of 256, frames 744 to 999 are saved. Without a
            // loop leadTail_ is empty, seamStart equals leadIn_ and nothing is copied.
            const size_t skip = std::min(pendingFrames, toSkip_);
            // The lead-in's last frames are kept for the loop's seam.
            const size_t from = leadIn_ - toSkip_, seamStart = leadIn_ - leadTail_.size() / ch;
            for (size_t k = std::max(from, seamStart); k < from + skip; ++k)
                std::copy_n(pending_.begin() + std::ptrdiff_t(pendingStart_ + (k - from) * ch), ch,
                            leadTail_.begin() + std::ptrdiff_t((k - seamStart) * ch));
            pendingStart_ += skip * ch;
            toSkip_ -= skip;
            continue;
        }
        if (position_ < first) {
            const size_t skip = std::min(pendingFrames, first - position_);
            pendingStart_ += skip * ch;
            position_ += skip;
            continue;
        }
        const size_t n = std::min(pendingFrames, wanted - got);
        std::copy_n(pending_.begin() + std::ptrdiff_t(pendingStart_), n * ch,
                    out.begin() + std::ptrdiff_t(got * ch));
        // A loop's last frames fade into the lead-in's, which its first frame was decoded after, so
        // that the end runs on into the start as smoothly as any two frames within it.
        const size_t seam = leadTail_.size() / ch, seamStart = frames_ - seam;
        for (size_t p = std::max(position_, seamStart); p < position_ + n; ++p) {
            // For 48000 frames and a seam of 256, the weight rises from 1/256 at frame 47744 to 1
            // at frame 47999, which is then wholly the lead-in's last frame. It depends on the
            // frame's index alone, so reads of different sizes give the same samples.
            const float w = float(p - seamStart + 1) / float(seam);
            for (size_t c = 0; c < ch; ++c) {
                int16_t& o = out[(got + p - position_) * ch + c];
                o = int16_t(
                    std::lrint(float(o) * (1.0f - w) + float(leadTail_[(p - seamStart) * ch + c]) * w));
            }
        }
        pendingStart_ += n * ch;
        position_ += n;
        got += n;
    }
    return got;
}

// `out` is resized to the whole clip and replaced; a clip of no frames gives an empty vector and
// true.
bool VorbisFile::readAll(std::vector<int16_t>& out) {
    out.resize(frames_ * size_t(channels_));
    return readFrames(0, out) == frames_;
}

}  // namespace engine
