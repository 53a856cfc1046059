/*
 * Encodes interleaved float samples into an Ogg Vorbis file. writeOggVorbis checks the layout,
 * sets up the encoder, writes three header packets, then feeds in the clip with its lead-in and
 * tail by chunks: blocks become packets, packets become pages, and writePage puts each page on
 * disk. The ok flag carries the first write error through the loops, so that they stop and the
 * file is still closed. Encoder owns the library state and frees it on every return path.
 */
#include "content/sound/encode/VorbisEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace soundgen {
namespace {

/// libvorbis's encoder state, released in the order it asks for.
struct Encoder {
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp;
    vorbis_block block;
    ogg_stream_state stream;
    // These flags record what has been initialised, since writeOggVorbis can return before the
    // analysis or stream state exists and the destructor must then leave it alone.
    bool dspReady = false;
    bool streamReady = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (streamReady) ogg_stream_clear(&stream);
        if (dspReady) {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

bool writePage(std::FILE* f, const ogg_page& page) {
    return std::fwrite(page.header, 1, size_t(page.header_len), f) == size_t(page.header_len) &&
           std::fwrite(page.body, 1, size_t(page.body_len), f) == size_t(page.body_len);
}

}  // namespace

engine::Status writeOggVorbis(const std::string& path, int channels, int sampleRate,
                              std::span<const float> samples, float quality, bool loop) {
    auto fail = [&](const std::string& why) { return engine::Status::failure(path + ": " + why); };
    // The channel test comes before the modulo, so zero channels never divides. Five samples in
    // stereo are refused as half a frame; an empty span passes and codes only silence.
    if (channels < 1 || channels > 2 || sampleRate < 1 || samples.size() % size_t(channels) != 0)
        return fail("invalid sample layout");
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, channels, sampleRate, quality) != 0)
        return fail("the encoder refuses these settings");
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    e.dspReady = true;
    // A serial number from the file name keeps every build's bytes the same.
    uint32_t serial = 2166136261u;
    // An FNV-1a hash of the file name alone, so the output directory does not affect the bytes.
    // The mask below keeps 31 bits, which always fit a non-negative int.
    for (char c : std::filesystem::path(path).filename().string()) serial = (serial ^ uint8_t(c)) * 16777619u;
    ogg_stream_init(&e.stream, int(serial & 0x7fffffff));
    e.streamReady = true;

    // Opened only once the settings are accepted, so a refused call does not truncate an existing
    // file.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return fail(std::string("cannot write: ") + std::strerror(errno));
    bool ok = true;
    // Tags must be in place before vorbis_analysis_headerout packs the comment header.
    vorbis_comment_add_tag(&e.comment, "LEAD_IN_FRAMES", std::to_string(kLeadInFrames).c_str());
    if (loop) vorbis_comment_add_tag(&e.comment, "LOOP", "1");
    ogg_packet id, comments, books;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &id, &comments, &books);
    ogg_stream_packetin(&e.stream, &id);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &books);
    ogg_page page;
    // The headers end a page of their own, so audio starts on a fresh page.
    while (ok && ogg_stream_flush(&e.stream, &page) != 0) ok = writePage(f, page);

    const size_t frames = samples.size() / size_t(channels);
    const size_t lead = size_t(kLeadInFrames);
    // Frame i of what is coded: the lead-in, the clip, then as much again after it.
    auto sample = [&](size_t i, int c) -> float {
        if (i >= lead && i - lead < frames) return samples[(i - lead) * size_t(channels) + size_t(c)];
        if (!loop || frames == 0) return 0.0f;
        // Whole loop lengths are added before lead is subtracted, so the unsigned value cannot
        // wrap below zero. With 3000 frames and a lead of 2048, i = 0 gives 952, i = 2047 gives
        // 2999, and i = 5048, just past the clip, gives 0.
        const size_t at = (i + frames * (lead / frames + 1) - lead) % frames;
        return samples[at * size_t(channels) + size_t(c)];
    };
    const size_t total = frames + 2 * lead;
    constexpr size_t kChunk = 4096;
    bool ended = false;
    for (size_t at = 0; ok && !ended;) {
        const size_t n = std::min(kChunk, total - at);
        if (n == 0) {
            vorbis_analysis_wrote(&e.dsp, 0);  // end of stream
        } else {
            // The library takes one array per channel, so the interleaved samples are split here.
            float** buffer = vorbis_analysis_buffer(&e.dsp, int(n));
            for (size_t i = 0; i < n; ++i)
                for (int c = 0; c < channels; ++c) buffer[c][i] = sample(at + i, c);
            vorbis_analysis_wrote(&e.dsp, int(n));
            at += n;
        }
        while (ok && vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
            vorbis_analysis(&e.block, nullptr);
            vorbis_bitrate_addblock(&e.block);
            ogg_packet packet;
            while (ok && vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
                ogg_stream_packetin(&e.stream, &packet);
                while (ok && ogg_stream_pageout(&e.stream, &page) != 0) {
                    ok = writePage(f, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        // After the zero-length write the loop above has drained every block, so this ends the
        // outer loop even if no end-of-stream page has come out yet; the flush below writes what
        // remains.
        if (n == 0) ended = true;
    }
    while (ok && ogg_stream_flush(&e.stream, &page) != 0) ok = writePage(f, page);
    // Closing comes first so that it happens even after a failed write, and its result counts
    // because buffered data may only reach the disk here.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) return fail("write failed");
    return {};
}

}  // namespace soundgen
