/*
 * Each test writes a file to disk and opens it through WavFile: a sound one, one cut short, and
 * several that must be refused. The first test compares samples, whole and by frame range. The
 * refusal test asks that an error names both the path and the reason, and that the object stays
 * closed afterwards.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/support/audio/AudioTestClips.h"

namespace engine {
namespace {

TEST(WavFile, RoundTripsAndReadsFrameRanges) {
    testing::AudioTestClips clips;
    for (int channels : {1, 2}) {
        SCOPED_TRACE(channels);
        std::vector<int16_t> pcm;
        // The ramp gives neighbouring samples different values, so a read shifted by one sample
        // shows up. The largest, in stereo, is 1999 * 7 - 3000 = 10993, which fits 16 bits.
        for (int i = 0; i < 1000 * channels; ++i) pcm.push_back(int16_t(i * 7 - 3000));
        const std::string path = clips.dir() + "/round.wav";
        ASSERT_TRUE(WavFile::write(path, channels, 22050, pcm));

        WavFile file;
        const Status opened = file.open(path);
        ASSERT_TRUE(opened) << opened.error();
        EXPECT_EQ(file.channels(), channels);
        EXPECT_EQ(file.sampleRate(), 22050);
        EXPECT_EQ(file.frames(), 1000u);
        std::vector<int16_t> all;
        ASSERT_TRUE(file.readAll(all));
        EXPECT_EQ(all, pcm);

        // Reads out of order, and past the end.
        std::vector<int16_t> part(size_t(10 * channels));
        // The size of the buffer sets how much is asked for: 10 * channels samples are ten frames.
        // From frame 995 only five of the 1000 remain, so the count returned is short.
        EXPECT_EQ(file.readFrames(995, part), 5u);
        EXPECT_EQ(part[0], pcm[995 * size_t(channels)]);
        EXPECT_EQ(file.readFrames(100, part), 10u);
        EXPECT_EQ(part[size_t(channels)], pcm[101 * size_t(channels)]);
        EXPECT_EQ(file.readFrames(1000, part), 0u);
    }
}

TEST(WavFile, TruncatedDataKeepsWhatIsThere) {
    testing::AudioTestClips clips;
    const std::string path = clips.dir() + "/cut.wav";
    std::vector<int16_t> pcm(4000, 100);
    ASSERT_TRUE(WavFile::write(path, 1, 44100, pcm));
    // 44 header bytes and 2000 data bytes leave 1000 whole mono frames. The odd last byte is half
    // a sample and must not count as a frame.
    std::filesystem::resize_file(path, 44 + 1000 * 2 + 1);  // header claims 4000 frames
    WavFile file;
    ASSERT_TRUE(file.open(path));
    EXPECT_EQ(file.frames(), 1000u);
    std::vector<int16_t> all;
    EXPECT_TRUE(file.readAll(all));
}

TEST(WavFile, RejectsWhatItCannotPlay) {
    testing::AudioTestClips clips;
    struct Case {
        const char* name;
        std::string bytes;
        const char* why;
    };
    // Builds a 44-byte header with an empty data chunk. Strings holding zero bytes are given their
    // length, since a plain literal would end at the first zero.
    auto header = [](uint16_t format, uint16_t channels, uint16_t bits) {
        std::string h = "RIFF____WAVEfmt ";
        h += std::string("\x10\0\0\0", 4);
        h += char(format & 0xff), h += char(format >> 8);
        h += char(channels), h += '\0';
        h += std::string("\x44\xac\0\0", 4) + std::string("\0\0\0\0", 4);
        h += "\x04", h += '\0';
        h += char(bits), h += '\0';
        return h + "data" + std::string("\0\0\0\0", 4);
    };
    const Case cases[] = {
        {"text", "hello world, not audio", "not a RIFF/WAVE file"},
        {"empty", "", "not a RIFF/WAVE file"},
        {"float", header(3, 1, 32), "only 16-bit PCM"},
        {"eight_bit", header(1, 1, 8), "only 16-bit PCM"},
        {"six_channels", header(1, 6, 16), "unsupported channel count"},
        {"no_data", std::string("RIFF____WAVE"), "no data chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = clips.dir() + "/" + c.name + ".wav";
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before open() reads them.
        std::ofstream(path, std::ios::binary) << c.bytes;
        WavFile file;
        const Status opened = file.open(path);
        EXPECT_FALSE(opened);
        EXPECT_NE(opened.error().find(path), std::string::npos) << opened.error();
        EXPECT_NE(opened.error().find(c.why), std::string::npos) << opened.error();
        EXPECT_FALSE(file.isOpen());
    }
    const Status absent = WavFile().open(clips.dir() + "/absent.wav");
    EXPECT_FALSE(absent);
    EXPECT_NE(absent.error().find("absent.wav"), std::string::npos);
}

}  // namespace
}  // namespace engine
