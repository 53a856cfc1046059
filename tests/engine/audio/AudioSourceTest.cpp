/*
 * Exercises AudioSource components inside a World whose audio goes to a loopback device, judging
 * them by the captured samples as well as by their own flags. The fixture gives each test its own
 * world, clip folder and audio system. A test sets fields on a source, runs world frames through
 * listen(), then compares levels or counts the mixer's voices. The last test uses a second world
 * with no audio system.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"
#include "tests/support/audio/AudioTestClips.h"

namespace engine {
namespace {

// A world with loopback audio that keeps what it mixes, and clips under its resource root.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAudioComponents(TypeRegistry::global());
        testing::AudioTestClips clips(dir.path() / "sounds");
        clips.sine("hum", 441, 1.0);
        clips.sine("ping", 882, 0.2);
        world = std::make_unique<World>(WorldOptions{dir.path()});
        AudioOptions o;
        o.output = AudioOutput::Loopback;
        o.capture = true;
        audio = &AudioSystem::install(*world, o);
    }
    // Clears the capture first, so the result covers only these frames, while sounds carry on from
    // where the previous call left them. Adding 0.5 before the cast rounds to the nearest frame:
    // 0.3 s gives 18 frames even if the product lands just below 18.
    std::vector<float> listen(double seconds) {
        audio->clearCaptured();
        test::runFrames(*world, int(seconds * 60 + 0.5));
        return audio->captured();
    }
    AudioSource* source(const char* clip, GameObject* on = nullptr) {
        auto* s = (on ? on : world->createObject("Source"))->addComponent<AudioSource>();
        s->clip.name = clip;
        return s;
    }

    // Declared before the world, so it is destroyed after it and the clip folder outlives whatever
    // plays from it.
    test::TempDir dir;
    std::unique_ptr<World> world;
    AudioSystem* audio = nullptr;
};

TEST_F(AudioSourceTest, FieldsReachAPlayingSoundAndDisablingStopsIt) {
    AudioSource* s = source("hum");
    s->loop = true;
    s->play();
    const float full = testing::rms(listen(0.3), 0);
    EXPECT_GT(full, 0.1f);
    // Changed while the sound plays, with no second play(), so the new level can only come from
    // the running voice picking up the field.
    s->volume = 0.5f;
    EXPECT_NEAR(testing::rms(listen(0.3), 0) / full, 0.5f, 0.05f);

    s->playOneShot(AudioClipRef{"ping"});
    EXPECT_TRUE(s->isPlayingOneShot());
    s->gameObject().setActive(false);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isPlayingOneShot());
    EXPECT_EQ(testing::peak(listen(0.2)), 0.0f);
    EXPECT_EQ(audio->mixer().activeVoices(), 0u);
    // Switched off, it starts nothing: no voice that nobody would ever move or stop.
    s->play();
    s->playOneShot(AudioClipRef{"ping"});
    EXPECT_EQ(audio->mixer().activeVoices(), 0u);
    EXPECT_EQ(testing::peak(listen(0.2)), 0.0f);

    // Set while the object is still inactive, so enabling it is what starts the sound.
    s->playOnAwake = true;
    s->gameObject().setActive(true);
    EXPECT_TRUE(s->isPlaying()) << "a source that plays on awake starts again when enabled";
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheMainClipAndRunToTheirEnd) {
    AudioSource* s = source("hum");
    s->play();
    s->playOneShot(AudioClipRef{"ping"}, 0.5f);
    s->playOneShot(AudioClipRef{"ping"});
    EXPECT_EQ(audio->mixer().activeVoices(), 3u);
    s->play();  // restarts the main clip only
    EXPECT_EQ(audio->mixer().activeVoices(), 3u);
    // The 0.2 s pings end within these 0.3 s, while the 1 s hum, just restarted, plays on. The bad
    // clip names below then take no voice, which leaves one.
    listen(0.3);
    EXPECT_FALSE(s->isPlayingOneShot());
    EXPECT_TRUE(s->isPlaying());
    s->playOneShot(AudioClipRef{"nope"});
    s->playOneShot(AudioClipRef{});
    EXPECT_EQ(audio->mixer().activeVoices(), 1u);

    // Each one-shot keeps a pitch of its own: a quick one over a slow one leaves the slow one slow.
    s->playOneShot(AudioClipRef{"ping"}, 1.0f, 0.5f);
    // At half pitch the 0.2 s ping lasts 0.4 s, at double pitch 0.1 s. After 0.2 s the hum and the
    // slow ping remain; after 0.45 s the slow one is over too.
    s->playOneShot(AudioClipRef{"ping"}, 1.0f, 2.0f);
    listen(0.2);
    EXPECT_EQ(audio->mixer().activeVoices(), 2u) << "the quick one is over, the slow one plays on";
    listen(0.25);
    EXPECT_FALSE(s->isPlayingOneShot());
}

TEST_F(AudioSourceTest, TheListenerHearsFromTheCamerasPlaceAndTurn) {
    GameObject* camera = world->createObject("Camera");
    camera->addComponent<AudioListener>();
    AudioSource* s = source("hum");
    s->loop = true;
    s->spatialBlend = 1.0f;
    s->transform().setPosition({4, 0, 0});
    s->play();
    // Right level over left, so above 1 means the sound is heard on the right.
    auto balance = [&] {
        const std::vector<float> out = listen(0.2);
        return testing::rms(out, 1) / testing::rms(out, 0);
    };
    EXPECT_GT(balance(), 2.0f) << "on the right";
    camera->transform().setEulerAngles({0, 180, 0});
    EXPECT_LT(balance(), 0.5f) << "turned round, on the left";
    s->transform().setPosition({-4, 0, 0});
    EXPECT_GT(balance(), 2.0f) << "the source moved across";
    camera->transform().setPosition({0, 0, 0});
    // Adds both channels so that panning does not hide the level. The source is 4 units away here
    // and 34 after the move, in the same direction.
    const float nearLevel = testing::rms(listen(0.2), 0) + testing::rms(listen(0.2), 1);
    camera->transform().setPosition({30, 0, 0});
    const float farLevel = testing::rms(listen(0.2), 0) + testing::rms(listen(0.2), 1);
    EXPECT_LT(farLevel, nearLevel * 0.3f);
}

TEST_F(AudioSourceTest, SceneDataNamesClipsThatExist) {
    dir.write(
        "scenes/Ok.json",
        R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", "clip": "hum", "loop": true,
                  "playOnAwake": true, "spatialBlend": 0.5}]}]})");
    dir.write("scenes/Bad.json",
              R"({"objects": [{"name": "S", "components": [{"type": "AudioSource", "clip": "hmm"}]}]})");
    ASSERT_TRUE(world->loadSceneNow("Ok"));
    auto* s = world->find("S")->getComponent<AudioSource>();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_GT(testing::peak(listen(0.1)), 0.05f);
    log::Capture log;
    // An unknown clip name fails the whole load, and the log names both the clip and the scene.
    EXPECT_FALSE(world->loadSceneNow("Bad"));
    EXPECT_TRUE(log.contains("unknown clip 'hmm'"));
    EXPECT_TRUE(log.contains("scenes/Bad"));
}

TEST_F(AudioSourceTest, WithoutAnAudioSystemASourceIsSilentAndHarmless) {
    World bare;
    auto* s = bare.createObject("S")->addComponent<AudioSource>();
    s->clip.name = "hum";
    s->play();
    s->playOneShot(AudioClipRef{"hum"});
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->loadedClip(), nullptr);
    bare.frame(0.016);
}

}  // namespace
}  // namespace engine
