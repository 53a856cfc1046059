#include "engine/audio/VorbisFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <numbers>

#include "content/sound/encode/VorbisEncoder.h"
#include "tests/support/audio/AudioTestClips.h"

namespace engine {
namespace {

/// A chord that never repeats within the clip, so that a misplaced frame shows.
std::vector<float> chord(size_t frames, int channels) {
    std::vector<float> s(frames * size_t(channels));
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / 44100.0;
        for (int c = 0; c < channels; ++c)
            s[i * size_t(channels) + size_t(c)] =
                float(0.3 * std::sin(2 * std::numbers::pi * (220.0 + 110.0 * c) * t) +
                      0.2 * std::sin(2 * std::numbers::pi * 1234.5 * t + c));
    }
    return s;
}

std::string encode(const std::string& path, const std::vector<float>& samples, int channels) {
    const Status written = soundgen::writeOggVorbis(path, channels, 44100, samples, 0.6f, false);
    EXPECT_TRUE(written) << written.error();
    return path;
}

std::vector<unsigned char> bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

/// Sets the position of the page at `at` and its checksum to match.
void setGranule(std::vector<unsigned char>& file, size_t at, uint64_t granule) {
    for (int i = 0; i < 8; ++i) file[at + 6 + size_t(i)] = (granule >> (8 * i)) & 0xff;
    const size_t length = 27 + file[at + 26] + [&] {
        size_t body = 0;
        for (size_t s = 0; s < file[at + 26]; ++s) body += file[at + 27 + s];
        return body;
    }();
    std::fill_n(file.begin() + std::ptrdiff_t(at + 22), 4, 0);
    uint32_t crc = 0;
    for (size_t i = at; i < at + length; ++i) {
        crc ^= uint32_t(file[i]) << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) file[at + 22 + size_t(i)] = (crc >> (8 * i)) & 0xff;
}

/// Signal-to-noise ratio of the decoded samples against the source moved by `lag` frames, in dB.
double snrDb(const std::vector<float>& source, const std::vector<int16_t>& decoded, int channels,
             int lag = 0) {
    double signal = 0.0, noise = 0.0;
    const size_t shift = size_t(std::abs(lag) * channels);
    for (size_t i = shift; i < source.size() && i < decoded.size(); ++i) {
        const float s = lag >= 0 ? source[i - shift] : source[i];
        const double d = decoded[lag >= 0 ? i : i - shift] / 32767.0 - s;
        signal += double(s) * s;
        noise += d * d;
    }
    return 10.0 * std::log10(signal / std::max(noise, 1e-12));
}

TEST(VorbisFile, DecodesEveryFrameInPlaceAndReadsRangesInAnyOrder) {
    testing::AudioTestClips clips;
    // Lengths shorter than a block, across block edges, and several seconds.
    for (const auto& [frames, channels] :
         std::vector<std::pair<size_t, int>>{{100, 1}, {2049, 2}, {44100, 1}, {3 * 44100 + 17, 2}}) {
        SCOPED_TRACE(std::to_string(frames) + " frames, " + std::to_string(channels) + " channels");
        const std::vector<float> source = chord(frames, channels);
        const std::string path = encode(clips.dir() + "/chord.ogg", source, channels);

        VorbisFile file;
        const Status opened = file.open(path);
        ASSERT_TRUE(opened) << opened.error();
        EXPECT_EQ(file.channels(), channels);
        EXPECT_EQ(file.sampleRate(), 44100);
        ASSERT_EQ(file.frames(), frames);
        std::vector<int16_t> all;
        ASSERT_TRUE(file.readAll(all));
        // In place to the frame: a frame either way is far worse than the coding noise.
        const double inPlace = snrDb(source, all, channels);
        EXPECT_GT(inPlace, 25.0);
        for (int lag : {-2, -1, 1, 2}) EXPECT_LT(snrDb(source, all, channels, lag), inPlace - 6.0) << lag;

        // In odd pieces, going back, and skipping ahead, the frames are the same ones.
        const size_t ch = size_t(channels);
        std::vector<int16_t> pieces;
        std::vector<int16_t> piece(37 * ch);
        for (size_t at = 0; at < frames;) {
            const size_t n = file.readFrames(at, piece);
            ASSERT_GT(n, 0u);
            pieces.insert(pieces.end(), piece.begin(), piece.begin() + std::ptrdiff_t(n * ch));
            at += n;
        }
        EXPECT_EQ(pieces, all);
        for (size_t first : {frames / 2, size_t(3), frames - 1}) {
            std::vector<int16_t> one(ch);
            ASSERT_EQ(file.readFrames(first, one), 1u) << first;
            EXPECT_EQ(one[0], all[first * ch]) << first;
        }
        EXPECT_EQ(file.readFrames(frames, piece), 0u);
    }
}

TEST(VorbisFile, ALoopRunsOnAcrossItsEnd) {
    testing::AudioTestClips clips;
    // A cosine of 100 whole cycles over a faint hiss: its ends meet at the wave's crest.
    std::vector<float> source(44100);
    uint32_t seed = 7;
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = float(0.5 * std::cos(2 * std::numbers::pi * 100.0 * double(i) / 44100.0)) +
                    float((seed = seed * 1664525u + 1013904223u) >> 8) / float(1 << 24) * 0.02f - 0.01f;
    const std::string path = clips.dir() + "/loop.ogg";
    ASSERT_TRUE(soundgen::writeOggVorbis(path, 1, 44100, source, 0.4f, true));
    VorbisFile file;
    ASSERT_TRUE(file.open(path));
    std::vector<int16_t> all;
    ASSERT_TRUE(file.readAll(all));
    ASSERT_EQ(all.size(), source.size());
    // Across the loop point the step is no steeper than the steps around it.
    int steepest = 0;
    for (size_t f = 1; f < 2205; ++f) {
        steepest = std::max(steepest, std::abs(all[f] - all[f - 1]));
        steepest = std::max(steepest, std::abs(all[all.size() - f] - all[all.size() - f - 1]));
    }
    EXPECT_LE(std::abs(all.back() - all.front()), steepest * 1.2);
    // And the last frames are the source's, not silence.
    EXPECT_GT(snrDb(std::vector<float>(source.end() - 1000, source.end()),
                    std::vector<int16_t>(all.end() - 1000, all.end()), 1),
              25.0);
}

TEST(VorbisFile, DamagedFilesAreRefusedOrKeepWhatIsIntact) {
    testing::AudioTestClips clips;
    // Noise under the chord, so that the file spans many pages.
    std::vector<float> source = chord(3 * 44100, 1);
    uint32_t seed = 1;
    for (float& v : source)
        v += float((seed = seed * 1664525u + 1013904223u) >> 8) / float(1 << 24) * 0.1f - 0.05f;
    const std::vector<unsigned char> good = bytesOf(encode(clips.dir() + "/good.ogg", source, 1));
    ASSERT_GT(good.size(), 20000u);
    const size_t lastPage = [&] {
        size_t at = good.size() - 27;
        while (at > 0 && std::memcmp(good.data() + at, "OggS", 4) != 0) --at;
        return at;
    }();

    // Cut in the middle: the pages before the cut still play, the rest is gone.
    writeBytes(clips.dir() + "/cut.ogg",
               std::vector<unsigned char>(good.begin(), good.begin() + std::ptrdiff_t(good.size() / 2)));
    VorbisFile cut;
    const Status cutOpened = cut.open(clips.dir() + "/cut.ogg");
    ASSERT_TRUE(cutOpened) << cutOpened.error();
    EXPECT_GT(cut.frames(), 44100u / 2);
    EXPECT_LT(cut.frames(), source.size());
    std::vector<int16_t> kept;
    EXPECT_TRUE(cut.readAll(kept));

    // The last page damaged: its checksum no longer holds, so the page before gives the length.
    std::vector<unsigned char> lastDamaged = good;
    lastDamaged[lastDamaged.size() - 5] ^= 0x5a;
    writeBytes(clips.dir() + "/damaged.ogg", lastDamaged);
    VorbisFile damaged;
    const Status damagedOpened = damaged.open(clips.dir() + "/damaged.ogg");
    ASSERT_TRUE(damagedOpened) << damagedOpened.error();
    EXPECT_LT(damaged.frames(), source.size());

    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* expected;
    } refused[] = {
        {"empty", {}, "no intact last page"},
        {"text", std::vector<unsigned char>(5000, 'x'), "no intact last page"},
        {"headers_only", std::vector<unsigned char>(good.begin(), good.begin() + 60), "cut short"},
        {"too_long",
         [&] {
             std::vector<unsigned char> b = good;
             setGranule(b, lastPage, VorbisFile::kMaxFrames + 1 + 2 * uint64_t(soundgen::kLeadInFrames));
             return b;
         }(),
         "out of range"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const std::string path = clips.dir() + "/" + c.name + ".ogg";
        writeBytes(path, c.bytes);
        VorbisFile file;
        const Status opened = file.open(path);
        EXPECT_FALSE(opened);
        EXPECT_NE(opened.error().find(path), std::string::npos) << opened.error();
        EXPECT_NE(opened.error().find(c.expected), std::string::npos) << opened.error();
        std::vector<int16_t> none(16);
        EXPECT_EQ(file.readFrames(0, none), 0u);
    }
    const Status absent = VorbisFile().open(clips.dir() + "/absent.ogg");
    EXPECT_FALSE(absent);
    EXPECT_NE(absent.error().find("absent.ogg"), std::string::npos);
}

// Damage anywhere in a file (a header, a page's body, a checksum) is refused or decodes to some
// bounded number of frames; nothing reads out of bounds or runs on without end.
TEST(VorbisFile, ByteDamageAnywhereIsSurvived) {
    testing::AudioTestClips clips;
    const std::vector<float> source = chord(44100 / 2, 2);
    const std::vector<unsigned char> good = bytesOf(encode(clips.dir() + "/good.ogg", source, 2));
    uint32_t seed = 99;
    auto next = [&] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int round = 0; round < 120; ++round) {
        std::vector<unsigned char> bytes = good;
        // Mostly single bytes, sometimes a run of them, across the whole file.
        const size_t at = next() % bytes.size(), run = round % 5 == 0 ? 1 + next() % 200 : 1;
        for (size_t i = at; i < std::min(bytes.size(), at + run); ++i) bytes[i] = (unsigned char)next();
        const std::string path = clips.dir() + "/damaged.ogg";
        writeBytes(path, bytes);
        VorbisFile file;
        if (!file.open(path)) continue;
        EXPECT_LE(file.frames(), VorbisFile::kMaxFrames);
        std::vector<int16_t> piece(4096 * size_t(file.channels()));
        size_t total = 0;
        for (size_t n; total < file.frames() && (n = file.readFrames(total, piece)) > 0;) total += n;
        EXPECT_EQ(total, file.frames()) << "round " << round;
    }
}

}  // namespace
}  // namespace engine
