/*
 * Renders named sounds to WAV files in a temporary directory and reads them back to judge format,
 * length and loudness. One test takes a table of names through renderSound and then read, so the
 * checks see what reached the disk. The other asks for renders that must fail and looks at the
 * returned status and for a leftover file.
 */
#include "app/SoundRender.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/WavFile.h"
#include "tests/support/TestSupport.h"

namespace {

struct Rendered {
    engine::WavFile file;
    std::vector<int16_t> samples;
    float peak = 0.0f;
};

// A file that does not open is noted with EXPECT because gtest's ASSERT macros can only return
// from a void function.
Rendered read(const std::filesystem::path& wav) {
    Rendered r;
    EXPECT_TRUE(r.file.open(wav.string()));
    r.file.readAll(r.samples);
    // Scaled so that 32767 counts as 1.0: the limits 0.05 and 0.99 are sample values of about 1638
    // and 32439. Without samples the peak stays 0 and fails the audible check.
    for (int16_t s : r.samples) r.peak = std::max(r.peak, std::fabs(s / 32767.0f));
    return r;
}

// Renders go through the real sound manager template and the generated clips of the build.
TEST(SoundRender, CuesAndClipsAsTheGamePlaysThem) {
    test::TempDir dir;
    const struct {
        const char* name;
        double seconds;
        double expectLength;
    } cases[] = {
        {"sfx_scp", 0.0, 7.2},          // a clip: as long as the clip
        {"Scp", 0.0, 7.2},              // the cue of that clip
        {"ClickButtonLow", 0.0, 0.16},  // a kit cue
        {"mfx_music_game", 2.0, 2.0},   // a track, for as long as asked
        {"HomeMusic", 1.0, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto wav = dir.path() / (std::string(c.name) + ".wav");
        const engine::Status rendered = renderSound(test::resourceDir(), c.name, wav, c.seconds);
        EXPECT_TRUE(rendered) << rendered.error();
        Rendered r = read(wav);
        EXPECT_EQ(r.file.channels(), 2);
        EXPECT_EQ(r.file.sampleRate(), 44100);
        // One 60 Hz frame plus a millisecond is allowed, about 17.7 ms: 7.2 s passes from 7.182 to
        // 7.218.
        EXPECT_NEAR(r.file.seconds(), c.expectLength, 1.0 / 60 + 1e-3);
        EXPECT_GT(r.peak, 0.05f) << "audible";
        EXPECT_LT(r.peak, 0.99f) << "not clipped";
    }
}

TEST(SoundRender, AnUnknownNameIsAnErrorAndWritesNothing) {
    test::TempDir dir;
    const auto wav = dir.path() / "x.wav";
    const engine::Status unknown = renderSound(test::resourceDir(), "sfx_nope", wav);
    EXPECT_FALSE(unknown);
    EXPECT_NE(unknown.error().find("'sfx_nope'"), std::string::npos) << unknown.error();
    EXPECT_FALSE(std::filesystem::exists(wav));
    EXPECT_FALSE(renderSound(dir.path(), "Scp", wav)) << "a resource root without the sound manager template";
}

}  // namespace
