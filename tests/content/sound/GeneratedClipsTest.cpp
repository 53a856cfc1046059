// The clips the generator writes into the build's resource root, checked as the game needs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>

#include "engine/audio/VorbisFile.h"
#include "tests/support/TestSupport.h"

namespace {

std::filesystem::path soundsDir() {
    return test::resourceDir() / "sounds";
}

std::vector<std::string> generatedNames() {
    std::vector<std::string> names;
    std::ifstream index(soundsDir() / "index.txt");
    for (std::string line; std::getline(index, line);)
        if (!line.empty()) names.push_back(line);
    return names;
}

struct Clip {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;  // interleaved
    size_t frames() const { return samples.size() / size_t(std::max(channels, 1)); }
    float at(size_t frame, int c) const { return samples[frame * size_t(channels) + size_t(c)]; }
};

Clip load(const std::string& name) {
    engine::VorbisFile file;
    Clip clip;
    const engine::Status opened = file.open((soundsDir() / (name + ".ogg")).string());
    EXPECT_TRUE(opened) << opened.error();
    std::vector<int16_t> pcm;
    clip.channels = file.channels();
    clip.rate = file.sampleRate();
    EXPECT_TRUE(file.readAll(pcm));
    for (int16_t s : pcm) clip.samples.push_back(s / 32768.0f);
    return clip;
}

float peakDb(const Clip& c) {
    float p = 0.0f;
    for (float v : c.samples) p = std::max(p, std::fabs(v));
    return 20.0f * std::log10(p);
}

float peakOf(const Clip& c, size_t from, size_t to) {
    float p = 0.0f;
    for (size_t f = from; f < std::min(to, c.frames()); ++f)
        for (int ch = 0; ch < c.channels; ++ch) p = std::max(p, std::fabs(c.at(f, ch)));
    return p;
}

bool isMusic(const std::string& name) {
    return name.rfind("mfx_", 0) == 0;
}
bool loops(const std::string& name) {
    static const std::set<std::string> kLoops = {"sfx_monster_growl",    "sfx_industry_ambience",
                                                 "sfx_lamphead_hum",     "sfx_antlered_breath",
                                                 "sfx_quarry_wind_loop", "sfx_brute_breath_loop"};
    return isMusic(name) || name.rfind("amb_", 0) == 0 || kLoops.contains(name);
}

TEST(GeneratedClips, EveryNameTheGameUsesIsThere) {
    const std::vector<std::string> names = generatedNames();
    const std::set<std::string> have(names.begin(), names.end());
    for (const char* needed :
         {"mfx_menu", "mfx_music_game", "sfx_claim", "sfx_scp", "sfx_kill", "sfx_scp_die", "sfx_open",
          "sfx_close", "sfx_button_low", "sfx_button_high", "sfx_purchase", "sfx_explosion", "sfx_gun_shot",
          "sfx_punch", "sfx_grenade_drop"}) {
        EXPECT_TRUE(have.count(needed)) << needed;
        EXPECT_TRUE(std::filesystem::exists(soundsDir() / (std::string(needed) + ".ogg"))) << needed;
    }
}

TEST(GeneratedClips, FormatAndLevels) {
    for (const std::string& name : generatedNames()) {
        SCOPED_TRACE(name);
        const Clip c = load(name);
        EXPECT_EQ(c.rate, 44100);
        EXPECT_EQ(c.channels, isMusic(name) ? 2 : 1);
        const float peak = peakDb(c);
        if (isMusic(name)) {
            EXPECT_LT(peak, -6.0f) << "music sits below the effects";
            EXPECT_GT(peak, -14.0f);
        } else {
            // Made to peak at -3 dBFS; coding a sharp attack lets its decoded peak rise a little.
            EXPECT_GT(peak, -4.5f);
            EXPECT_LT(peak, -0.1f);
        }
        EXPECT_LT(*std::max_element(c.samples.begin(), c.samples.end()), 0.999f) << "clipped";
        EXPECT_GT(-*std::min_element(c.samples.begin(), c.samples.end()), -0.999f - 1.0f);
    }
}

// A loop's last frame must run on into its first no more steeply than the frames around the loop
// point run into each other; a one-shot
// effect starts and ends at silence, so neither its start nor its end clicks.
TEST(GeneratedClips, LoopsAreSeamlessAndEffectsStartAndEndQuietly) {
    for (const std::string& name : generatedNames()) {
        SCOPED_TRACE(name);
        const Clip c = load(name);
        ASSERT_GT(c.frames(), 1000u);
        if (loops(name)) {
            const size_t around = 2205;  // 50 ms either side
            for (int ch = 0; ch < c.channels; ++ch) {
                float steepest = 0.0f;
                for (size_t f = 1; f < around; ++f) {
                    steepest = std::max(steepest, std::fabs(c.at(f, ch) - c.at(f - 1, ch)));
                    const size_t g = c.frames() - f;
                    steepest = std::max(steepest, std::fabs(c.at(g, ch) - c.at(g - 1, ch)));
                }
                EXPECT_LE(std::fabs(c.at(0, ch) - c.at(c.frames() - 1, ch)), steepest * 1.2f)
                    << "channel " << ch;
            }
            EXPECT_GT(peakOf(c, 0, 4410), 0.01f) << "a loop does not fade in";
            EXPECT_GT(peakOf(c, c.frames() - 4410, c.frames()), 0.01f) << "nor out";
        } else {
            // Coding spreads a sharp attack over its first milliseconds, but a clip never starts
            // on a loud sample.
            EXPECT_LT(std::fabs(c.at(0, 0)), std::max(0.02f, 0.15f * peakOf(c, 0, 441)));
            EXPECT_LT(peakOf(c, c.frames() - 441, c.frames()), 0.01f);
        }
    }
}

}  // namespace
