#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "tests/support/audio/AudioTestClips.h"

namespace engine {
namespace {

// A loopback device rendered by hand, one frame of 1/60 s at a time, as the game does.
class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.openLoopback());
        clips.sine("tone", 441, 0.5);  // exactly 220.5 cycles: ends mid-wave
        clips.sine("loop", 441, 0.2);  // 88.2 cycles
        clips.sine("stereo", 441, 0.5, 2);
        clips.sine("stream", 100, AudioClip::kStreamAboveSeconds + 0.5, 2);  // 1050 whole cycles
        mixer = std::make_unique<AudioMixer>(device, 8);
    }
    void TearDown() override {
        mixer.reset();
        library.releaseBuffers();
    }

    // Renders `seconds` in frames of 735 stereo samples, updating the mixer before each.
    std::vector<float> run(double seconds) {
        std::vector<float> out;
        std::vector<float> frame(735 * 2);
        for (int i = 0; i < int(std::lround(seconds * 60)); ++i) {
            mixer->update(1.0f / 60);
            device.render(frame);
            out.insert(out.end(), frame.begin(), frame.end());
        }
        return out;
    }

    testing::AudioTestClips clips;
    ClipLibrary library{clips.dir()};
    AudioDevice device;
    std::unique_ptr<AudioMixer> mixer;
};

TEST_F(AudioMixerTest, AClipPlaysToItsEndAndFreesItsVoice) {
    VoiceHandle voice = mixer->play(library.get("tone"), {});
    ASSERT_TRUE(voice);
    EXPECT_TRUE(mixer->isPlaying(voice));
    const std::vector<float> during = run(0.4);
    EXPECT_GT(testing::peak(during), 0.2f);
    EXPECT_TRUE(mixer->isPlaying(voice));
    EXPECT_NEAR(mixer->time(voice), 0.4f, 0.02f);
    run(0.2);
    EXPECT_FALSE(mixer->isPlaying(voice));
    EXPECT_EQ(mixer->activeVoices(), 0u);
    EXPECT_EQ(testing::peak(run(0.1)), 0.0f);
}

TEST_F(AudioMixerTest, StopSilencesAtOnceAndLeavesAStaleHandle) {
    VoiceHandle voice = mixer->play(library.get("tone"), {});
    run(0.1);
    mixer->stop(voice);
    EXPECT_FALSE(mixer->isPlaying(voice));
    EXPECT_EQ(testing::peak(run(0.1)), 0.0f);

    // The freed voice is reused; the old handle never reaches the new sound.
    VoiceHandle next = mixer->play(library.get("tone"), {});
    EXPECT_EQ(next.index, voice.index);
    mixer->stop(voice);
    EXPECT_TRUE(mixer->isPlaying(next));
    EXPECT_EQ(mixer->time(voice), 0.0f);
}

TEST_F(AudioMixerTest, VolumeLoopAndPitch) {
    VoiceParams quiet;
    quiet.volume = 0.25f;
    VoiceParams loud;
    VoiceHandle a = mixer->play(library.get("tone"), loud);
    const float full = testing::rms(run(0.3), 0);
    mixer->stop(a);
    mixer->play(library.get("tone"), quiet);
    EXPECT_NEAR(testing::rms(run(0.3), 0) / full, 0.25f, 0.02f);

    VoiceParams looping;
    looping.loop = true;
    VoiceHandle loop = mixer->play(library.get("loop"), looping);
    run(1.0);  // five times its length
    EXPECT_TRUE(mixer->isPlaying(loop));
    EXPECT_LT(mixer->time(loop), 0.2f);
    looping.loop = false;
    mixer->set(loop, looping);
    run(0.3);
    EXPECT_FALSE(mixer->isPlaying(loop));

    VoiceParams fast;
    fast.pitch = 2.0f;
    VoiceHandle doubled = mixer->play(library.get("tone"), fast);
    run(0.3);
    EXPECT_FALSE(mixer->isPlaying(doubled));
}

// The master volume: the listener's gain scales everything heard, and silence stays possible.
TEST_F(AudioMixerTest, TheListenerGainScalesEverythingHeard) {
    VoiceParams loop;
    loop.loop = true;
    mixer->play(library.get("loop"), loop);
    const float full = testing::rms(run(0.3), 0);
    for (float gain : {0.5f, 0.0f, 1.0f}) {
        SCOPED_TRACE(gain);
        mixer->setListenerGain(gain);
        EXPECT_FLOAT_EQ(mixer->listenerGain(), gain) << "as OpenAL holds it";
        run(0.1);  // OpenAL glides to a new gain over a few milliseconds
        EXPECT_NEAR(testing::rms(run(0.3), 0) / full, gain, 0.02f);
    }
    mixer->setListenerGain(-2.0f);
    EXPECT_FLOAT_EQ(mixer->listenerGain(), 0.0f);
}

TEST_F(AudioMixerTest, PositionPansAndAttenuatesMonoClipsOnly) {
    mixer->setListener({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    struct Case {
        const char* name;
        const char* clip;
        float blend;
        glm::vec3 position;
        float minLeftOverRight, maxLeftOverRight;
    };
    const Case cases[] = {
        {"flat", "tone", 0.0f, {10, 0, 0}, 0.95f, 1.05f},
        {"right", "tone", 1.0f, {3, 0, 0}, 0.0f, 0.5f},
        {"left", "tone", 1.0f, {-3, 0, 0}, 2.0f, 1e9f},
        {"ahead", "tone", 1.0f, {0, 0, -3}, 0.95f, 1.05f},
        {"stereo_ignores_position", "stereo", 1.0f, {3, 0, 0}, 0.95f, 1.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceParams p;
        p.spatialBlend = c.blend;
        p.position = c.position;
        VoiceHandle v = mixer->play(library.get(c.clip), p);
        const std::vector<float> out = run(0.3);
        mixer->stop(v);
        const float ratio = testing::rms(out, 0) / std::max(testing::rms(out, 1), 1e-9f);
        EXPECT_GE(ratio, c.minLeftOverRight);
        EXPECT_LE(ratio, c.maxLeftOverRight);
    }

    // Farther is quieter, in proportion to the blend.
    auto level = [&](float distance, float blend) {
        VoiceParams p;
        p.spatialBlend = blend;
        p.position = {0, 0, -distance};
        VoiceHandle v = mixer->play(library.get("tone"), p);
        const float r = testing::rms(run(0.2), 0);
        mixer->stop(v);
        return r;
    };
    const float near = level(1, 1), far = level(8, 1), farHalf = level(8, 0.5f);
    EXPECT_LT(far, near * 0.3f);
    EXPECT_GT(farHalf, far * 1.5f);
    EXPECT_LT(farHalf, near);
}

// Beyond its range a placed voice costs the device nothing: a one-shot out there is never started,
// a loop waits on its source, still playing as far as its owner knows, and is heard again the
// moment the listener comes back; near the edge it fades instead of cutting off.
TEST_F(AudioMixerTest, PlacedVoicesOutOfRangeAreNotMixed) {
    mixer->setListener({0, 0, 0}, {0, 0, -1}, {0, 1, 0});
    VoiceParams p;
    p.spatialBlend = 1.0f;
    p.minDistance = 1.0f;
    p.maxDistance = 20.0f;
    p.position = {0, 0, -25};
    EXPECT_FALSE(mixer->play(library.get("tone"), p)) << "a one-shot out of range";

    p.loop = true;
    VoiceHandle loop = mixer->play(library.get("loop"), p);
    ASSERT_TRUE(loop);
    EXPECT_EQ(testing::peak(run(0.3)), 0.0f);
    EXPECT_TRUE(mixer->isPlaying(loop));
    EXPECT_EQ(mixer->audibleVoices(), 0u);

    mixer->setListener({0, 0, -15}, {0, 0, -1}, {0, 1, 0});  // 10 m from it now
    EXPECT_GT(testing::peak(run(0.3)), 0.01f);
    EXPECT_EQ(mixer->audibleVoices(), 1u);

    // The fade: full within 80 % of the range, smoothly less towards its end, none beyond.
    const float gains[] = {
        mixer->rangeGain({.spatialBlend = 1, .position = {0, 0, -15 - 15.9f}, .maxDistance = 20}),
        mixer->rangeGain({.spatialBlend = 1, .position = {0, 0, -15 - 17.0f}, .maxDistance = 20}),
        mixer->rangeGain({.spatialBlend = 1, .position = {0, 0, -15 - 19.0f}, .maxDistance = 20}),
        mixer->rangeGain({.spatialBlend = 1, .position = {0, 0, -15 - 20.5f}, .maxDistance = 20})};
    EXPECT_FLOAT_EQ(gains[0], 1.0f);
    EXPECT_GT(gains[1], gains[2]);
    EXPECT_GT(gains[2], 0.0f);
    EXPECT_EQ(gains[3], 0.0f);
    EXPECT_EQ(mixer->rangeGain({.spatialBlend = 0, .position = {0, 0, 1000}}), 1.0f) << "a flat voice";

    mixer->setListener({0, 0, 40}, {0, 0, -1}, {0, 1, 0});
    run(0.1);
    EXPECT_EQ(testing::peak(run(0.2)), 0.0f);
    EXPECT_TRUE(mixer->isPlaying(loop));
    mixer->stop(loop);
    EXPECT_FALSE(mixer->isPlaying(loop));
    EXPECT_EQ(mixer->activeVoices(), 0u);
}

TEST_F(AudioMixerTest, AStreamLoopsWithoutASeamAndEndsWhenNotLooping) {
    VoiceParams looping;
    looping.loop = true;
    auto clip = library.get("stream");
    ASSERT_TRUE(clip->streamed());
    VoiceHandle voice = mixer->play(clip, looping);
    // Across the loop point, neighbouring samples of a 100 Hz sine at 0.5 never jump further
    // than a sine's steepest step (2 pi 100 / 44100 * 0.5 = 0.007), with some room for the mixer.
    const std::vector<float> out = run(clip->length() + 1.0);
    EXPECT_TRUE(mixer->isPlaying(voice));
    EXPECT_LT(testing::largestStep(out, 0), 0.012f);
    EXPECT_GT(testing::rms(std::vector<float>(out.end() - 44100, out.end()), 0), 0.2f);
    EXPECT_NEAR(mixer->time(voice), 1.0f, 0.1f);

    looping.loop = false;
    mixer->set(voice, looping);
    run(clip->length() + 0.5);
    EXPECT_FALSE(mixer->isPlaying(voice));
    EXPECT_EQ(mixer->activeVoices(), 0u);
}

TEST_F(AudioMixerTest, ARefusedPlayIsLoggedAndReturnsNoHandle) {
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(mixer->play(library.get("tone"), {}));
    log::Capture log;
    EXPECT_FALSE(mixer->play(library.get("tone"), {}));
    EXPECT_TRUE(log.contains("busy"));
    EXPECT_FALSE(mixer->play(nullptr, {}));
    clips.silence("empty", 0.0);
    EXPECT_FALSE(mixer->play(library.get("empty"), {}));
}

TEST(AudioMixerSilent, VoicesRunOnTheGivenClockWithoutADevice) {
    testing::AudioTestClips clips;
    clips.sine("tone", 441, 0.5);
    ClipLibrary library(clips.dir());
    AudioDevice none;
    AudioMixer mixer(none, 4);
    VoiceParams looping;
    looping.loop = true;
    VoiceHandle once = mixer.play(library.get("tone"), {});
    VoiceHandle loop = mixer.play(library.get("tone"), looping);
    ASSERT_TRUE(once && loop);
    mixer.update(0.3f);
    EXPECT_TRUE(mixer.isPlaying(once));
    EXPECT_NEAR(mixer.time(once), 0.3f, 1e-4f);
    mixer.update(0.3f);
    EXPECT_FALSE(mixer.isPlaying(once));
    EXPECT_TRUE(mixer.isPlaying(loop));
    EXPECT_NEAR(mixer.time(loop), 0.1f, 1e-4f);
    mixer.setListener({1, 2, 3}, {0, 0, -1}, {0, 1, 0});
    mixer.stop(loop);
    EXPECT_EQ(mixer.activeVoices(), 0u);
}

}  // namespace
}  // namespace engine
