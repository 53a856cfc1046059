// A monster heard through the real mixer on a loopback device: what it says wandering and what it
// cries once provoked are told apart by ear (here: by pitch), and its steps come harder on the run.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/MonsterVoice.h"
#include "game/player/P_Controller.h"
#include "kit/manager/SoundManager.h"
#include "tests/support/TestSupport.h"
#include "tests/support/audio/AudioTestClips.h"

namespace {

class MonsterVoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        clips.sine("calm", 300, 0.3);
        clips.sine("cry", 1200, 0.3);
        clips.sine("step", 600, 0.08);
        store = engine::SettingsStore::open(dir.path() / "profile.db").valueOr(nullptr);
        store->setInt(Brasko::SoundManager::kSoundKey, 1);
        world = std::make_unique<engine::World>(engine::WorldOptions{dir.path(), store.get()});
        engine::AudioOptions o;
        o.output = engine::AudioOutput::Loopback;
        o.capture = true;
        audio = &engine::AudioSystem::install(*world, o);
        world->createObject("Listener")->addComponent<engine::AudioListener>();
        world->createObject("Player")->addComponent<P_Controller>();  // what a provoked monster runs at
        engine::GameObject* o2 = world->createObject("Monster", nullptr, false);
        monster = o2->addComponent<Enemy>();
        o2->addComponent<engine::AudioSource>();
        voice = o2->addComponent<MonsterVoice>();
        voice->Source = o2->getComponent<engine::AudioSource>();
        voice->WanderEvery = voice->ChaseEvery = {0.5f, 0.5f};
    }

    /// Runs `seconds`, the monster walking `speed` metres a second, and returns what was mixed.
    std::vector<float> listen(double seconds, float speed = 0.0f) {
        audio->clearCaptured();
        for (int f = 0; f < int(seconds * 60); ++f) {
            engine::Transform& t = monster->transform();
            t.setPosition(t.position() + engine::Vec3(speed / 60.0f, 0.0f, 0.0f));
            test::runFrames(*world, 1);
        }
        return audio->captured();
    }
    /// The pitch of what sounded, from the sign changes between its audible samples (left channel);
    /// the quiet ones around each crossing, where coding noise sits, are passed over.
    static double pitchOf(const std::vector<float>& stereo) {
        int crossings = 0, loud = 0;
        bool lastPositive = false;
        for (size_t i = 0; i < stereo.size(); i += 2) {
            if (std::fabs(stereo[i]) < 1e-3f) continue;
            const bool positive = stereo[i] > 0.0f;
            if (loud++ > 0 && positive != lastPositive) ++crossings;
            lastPositive = positive;
        }
        return loud ? crossings / 2.0 / (loud / 44100.0) : 0.0;
    }

    test::TempDir dir;
    engine::testing::AudioTestClips clips{dir.path() / "sounds"};
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::World> world;
    engine::AudioSystem* audio = nullptr;
    Enemy* monster = nullptr;
    MonsterVoice* voice = nullptr;
};

TEST_F(MonsterVoiceTest, AProvokedMonsterCriesOutInAnotherVoice) {
    voice->WanderVoice.name = "calm";
    voice->ChaseVoice.name = "cry";
    monster->gameObject().setActive(true);
    const std::vector<float> wandering = listen(3.0);
    EXPECT_GT(engine::testing::rms(wandering, 0), 0.02f);
    EXPECT_NEAR(pitchOf(wandering), 300.0, 30.0);
    EXPECT_FALSE(voice->IsChasing());

    monster->SetDamage();
    // The last wandering mutter may still be sounding under it.
    EXPECT_GT(pitchOf(listen(0.25)), 700.0) << "it cries out as it turns on the player";
    EXPECT_NEAR(pitchOf(listen(3.0)), 1200.0, 120.0) << "and goes on in that voice";
    EXPECT_TRUE(voice->IsChasing());

    store->setInt(Brasko::SoundManager::kSoundKey, 0);
    listen(1.0);  // the switch is looked at twice a second
    EXPECT_EQ(engine::testing::peak(listen(1.0)), 0.0f) << "sound off";
}

TEST_F(MonsterVoiceTest, StepsFollowItsMotionAndHitHarderOnTheRun) {
    voice->StepClip.name = "step";
    voice->StrideLength = 2.0f;
    monster->gameObject().setActive(true);
    EXPECT_EQ(engine::testing::peak(listen(1.0)), 0.0f) << "standing still";
    const float walking = engine::testing::rms(listen(3.0, 6.0f), 0);
    EXPECT_GT(walking, 0.01f);
    monster->SetDamage();
    const float running = engine::testing::rms(listen(3.0, 6.0f), 0);
    EXPECT_GT(running, walking * 1.4f) << "the same pace, provoked";
}

}  // namespace
