#include "game/component/SoundLoop.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/support/TestSupport.h"
#include "tests/support/audio/LoopbackWorld.h"

namespace {

// A map's ambience on a loopback device: it follows the sound switch while it runs, falls silent
// during a pause without losing its place, and stops with its object.
/// A world on a loopback device whose settings store holds the sound switch.
class SoundLoopWorld : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = engine::TypeRegistry::global();
        engine::registerAudioComponents(r);
        SoundLoop::Register(r);
        store = engine::SettingsStore::open(dir.path() / "prefs.db").valueOr(nullptr);
        store->setInt("sound", 1);
        world = engine::testing::loopbackWorld(test::resourceDir(), store.get());
        world->createObject("Camera")->addComponent<engine::AudioListener>();
    }
    test::TempDir dir;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::World> world;
};

TEST_F(SoundLoopWorld, FollowsTheSoundSwitchThePauseAndItsObject) {
    engine::World& world = *this->world;

    engine::GameObject* wind = world.createObject("Wind");
    auto* source = wind->addComponent<engine::AudioSource>();
    source->clip.name = "sfx_monster_growl";  // shorter than the test: it must loop to go on
    source->volume = 0.7f;
    auto* loop = wind->addComponent<SoundLoop>();
    test::runFrames(world, 2);
    EXPECT_TRUE(loop->IsAudible());
    test::runFrames(world, 12 * 60);
    EXPECT_TRUE(loop->IsAudible()) << "the clip loops";

    world.setTimeScale(0.0);
    test::runFrames(world, 2);
    EXPECT_FALSE(loop->IsAudible());
    EXPECT_TRUE(source->isPlaying()) << "paused, not restarted";
    EXPECT_EQ(source->volume, 0.0f);
    world.setTimeScale(1.0);
    test::runFrames(world, 2);
    EXPECT_TRUE(loop->IsAudible());
    EXPECT_FLOAT_EQ(source->volume, 0.7f);

    store->setInt("sound", 0);
    test::runFrames(world, 40);  // the switch is looked at twice a second
    EXPECT_FALSE(loop->IsAudible());
    EXPECT_FALSE(source->isPlaying());
    store->setInt("sound", 1);
    test::runFrames(world, 40);
    EXPECT_TRUE(loop->IsAudible());

    wind->setActive(false);
    EXPECT_FALSE(source->isPlaying());
}

// Sound off from the start: nothing is heard until the player turns it on.
TEST_F(SoundLoopWorld, StaysSilentWithSoundOffAndWithoutASource) {
    engine::World& world = *this->world;
    store->setInt("sound", 0);

    engine::GameObject* hum = world.createObject("Hum");
    auto* source = hum->addComponent<engine::AudioSource>();
    source->clip.name = "sfx_monster_growl";
    auto* loop = hum->addComponent<SoundLoop>();
    test::runFrames(world, 5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_FALSE(loop->IsAudible());

    engine::log::Capture log;
    auto* lonely = world.createObject("Lonely")->addComponent<SoundLoop>();
    test::runFrames(world, 2);
    EXPECT_FALSE(lonely->IsAudible());
    EXPECT_TRUE(log.contains("Lonely has no audio source"));
}

// The source destroyed under a live loop: the loop keeps running its object's frames and is silent.
TEST_F(SoundLoopWorld, OutlivesItsSourceSilently) {
    engine::World& world = *this->world;
    engine::GameObject* drip = world.createObject("Drip");
    auto* source = drip->addComponent<engine::AudioSource>();
    source->clip.name = "sfx_monster_growl";
    auto* loop = drip->addComponent<SoundLoop>();
    test::runFrames(world, 2);
    ASSERT_TRUE(loop->IsAudible());
    world.destroy(source);
    test::runFrames(world, 40);  // a pause and two looks at the switch with the source gone
    world.setTimeScale(0.0);
    test::runFrames(world, 2);
    world.setTimeScale(1.0);
    EXPECT_FALSE(loop->IsAudible());
    drip->setActive(false);
}

}  // namespace
