/*
 * Tests the sound manager by what is really mixed: a loopback device keeps the samples while the
 * tests step the world at 60 frames a second and measure peaks and levels. The fixture writes
 * clips, a scene and a settings store into a temporary folder, loads the scene and takes the
 * manager from it. The store's switches decide what may be heard and a fresh store holds none, so
 * tests that need sound turn them on first. Music tracks are child objects of the manager; effects
 * play on the children of its pool.
 */
#include "kit/manager/SoundManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Vibration.h"
#include "engine/core/Log.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/pool/SpawnPool.h"
#include "tests/support/TestSupport.h"
#include "tests/support/audio/AudioTestClips.h"
#include "tests/support/audio/LoopbackWorld.h"

using Brasko::SoundManager;
using engine::AudioSource;
using engine::GameObject;

namespace {

// A scene with a configured sound manager and its sound pool, on a loopback device that keeps
// what it mixes, with short synthetic clips: two tracks and effects of known lengths.
class SoundManagerTest : public ::testing::Test {
protected:
    // The order matters: component types are registered before the scene that names them is
    // loaded, the files are written before the world uses the folder, and the store is opened
    // before the world is given a pointer to it.
    void SetUp() override {
        auto& r = engine::TypeRegistry::global();
        engine::registerAudioComponents(r);
        engine::registerPoolComponents(r);
        SoundManager::Register(r);
        engine::testing::AudioTestClips clips(dir.path() / "sounds");
        // The third argument is the length in seconds, which the timed tests count on: tracks last
        // 3 s, sfx_two 2 s, sfx_claim 0.3 s and sfx_boom 0.5 s.
        clips.sine("mfx_a", 220, 3.0, 2, 0.3);
        clips.sine("mfx_b", 330, 3.0, 2, 0.3);
        clips.sine("sfx_two", 440, 2.0);
        clips.sine("sfx_claim", 880, 0.3);
        clips.sine("sfx_boom", 110, 0.5);
        dir.write("sound/sound_pool.json",
                  R"({"name": "sound_pool", "components": [{"type": "AudioSource"}]})");
        // Tests rely on these numbers: the music volume of 0.5, the two players made in advance,
        // and sfx_claim listed twice among the sounds.
        dir.write("scenes/Sound.json", R"({"objects": [
            {"name": "Camera", "components": [{"type": "AudioListener"}]},
            {"name": "SoundManager", "components": [{"type": "SoundManager", "volumeMusic": 0.5,
                "musics": ["mfx_a", "mfx_b"], "sounds": ["sfx_two", "sfx_claim", "sfx_boom", "sfx_claim"]}],
             "children": [{"name": "Pool_Sound", "components": [{"type": "SpawnPool",
                "templates": [{"template": "sound/sound_pool", "preload": 2}]}]}]}]})");
        store = engine::SettingsStore::open(dir.path() / "prefs.db").valueOr(nullptr);
        world = engine::testing::loopbackWorld(dir.path(), store.get(), true);
        system = world->subsystem<engine::AudioSystem>();
        ASSERT_TRUE(world->loadSceneNow("Sound"));
        manager = SoundManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    // The handler is global and captures a test's locals by reference, so it must not stay set
    // after the test.
    void TearDown() override { engine::vibration::setHandler(nullptr); }

    void switches(int music, int sound) {
        store->setInt("music", music);
        store->setInt("sound", sound);
    }
    // Rounds to the nearest whole frame, so 2.1 s is 126 frames even if the product falls just
    // below that.
    void seconds(double s) { test::runFrames(*world, int(s * 60 + 0.5)); }
    /// The loudest sample mixed during the next `s` seconds.
    float peakOver(double s) { return engine::testing::peakOver(*world, s); }
    // A track's object carries its clip's name. Null means that no such track was ever made.
    AudioSource* track(const char* name) {
        GameObject* o = manager->gameObject().findChild(name);
        return o ? o->getComponent<AudioSource>() : nullptr;
    }
    // Idle players stay under the pool as inactive children, so the active ones are those in use.
    size_t playersOut() {
        size_t n = 0;
        for (GameObject* p : world->find("SoundManager/Pool_Sound")->children()) n += p->activeSelf() ? 1 : 0;
        return n;
    }

    // Members are destroyed in reverse order: the world goes before the store it points to, and
    // the folder goes last. The two raw pointers at the end are borrowed from the world.
    test::TempDir dir;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::World> world;
    engine::AudioSystem* system = nullptr;
    SoundManager* manager = nullptr;
};

TEST_F(SoundManagerTest, EveryCallIsGatedByItsOwnSwitch) {
    AudioSource* own = world->createObject("Gun")->addComponent<AudioSource>();
    struct Case {
        const char* name;
        const char* gate;  // the key that must be exactly 1
        std::function<void(SoundManager&)> call;
        bool stoppedTrackFirst = false;  // ReplayMusic and PlayContinue start an existing track
    };
    const Case cases[] = {
        {"PlayMusic", "music", [](SoundManager& m) { m.PlayMusic("mfx_a"); }},
        {"PlayMusic_volume", "music", [](SoundManager& m) { m.PlayMusic("mfx_a", 0.7f); }},
        {"PlayMusic_reload", "music", [](SoundManager& m) { m.PlayMusic("mfx_a", 0.7f, true); }},
        {"ReplayMusic", "music", [](SoundManager& m) { m.ReplayMusic("mfx_a"); }, true},
        {"PlayContinue", "sound", [](SoundManager& m) { m.PlayContinue("mfx_a"); }, true},
        {"PlaySound", "sound", [](SoundManager& m) { m.PlaySound("sfx_claim"); }},
        {"PlaySound_volume", "sound", [](SoundManager& m) { m.PlaySound("sfx_claim", 0.5f); }},
        {"PlaySoundDelay", "sound", [](SoundManager& m) { m.PlaySoundDelay("sfx_claim", 0.1f); }},
        {"PlaySoundAtPosition", "sound",
         [](SoundManager& m) {
             m.PlaySoundAtPosition("sfx_boom", {0, 0, -2}, 1);
         }},
        {"PlaySoundOneShot", "sound",
         [&](SoundManager& m) { m.PlaySoundOneShot(own, engine::AudioClipRef{"sfx_boom"}); }},
    };
    // The gate's value, then whether the call must be heard; the other switch is the opposite.
    const std::pair<int, bool> values[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        for (const auto& [value, heard] : values) {
            SCOPED_TRACE(std::string(c.name) + " with " + c.gate + "=" + std::to_string(value));
            manager->StopAllMusic();
            if (c.stoppedTrackFirst) {
                // PlayMusic makes the track only while music is on, so both switches are on for
                // this step and take the case's values afterwards.
                switches(1, 1);
                manager->PlayMusic("mfx_a");
                manager->StopMusic("mfx_a");
            }
            seconds(0.6);  // whatever played before has ended
            // The other switch is 0 when the call must be heard and 1 when it must not, so a call
            // that reads the wrong switch fails in both directions.
            const int other = heard ? 0 : 1;
            const bool music = std::string(c.gate) == "music";
            // A negative value stands for a missing key here, not for a stored number.
            if (value < 0) {
                store->deleteKey(c.gate);
                store->setInt(music ? "sound" : "music", other);
            } else {
                switches(music ? value : other, music ? other : value);
            }
            c.call(*manager);
            // The 0.3 s window also covers PlaySoundDelay, whose clip starts after 0.1 s. With
            // nothing else playing, a refused call must leave exact silence.
            const float peak = peakOver(0.3);
            if (heard) {
                EXPECT_GT(peak, 0.02f);
            } else {
                EXPECT_EQ(peak, 0.0f);
            }
        }
    }
}

TEST_F(SoundManagerTest, TheSwitchesReadAsTheStoreNowHoldsThemAfterEveryKindOfChange) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool sound, music;
    };
    // Each case starts from the store as the last one left it, so the order must stay. Turning
    // sound off, for example, expects music still on from the case before.
    const std::vector<Case> cases = {
        {"both on", [&] { switches(1, 1); }, true, true},
        {"sound off through the manager", [&] { manager->SoundOff(); }, false, true},
        {"music off in the store itself", [&] { store->setInt("music", 0); }, false, false},
        {"a value that is not exactly 1", [&] { switches(1, 2); }, false, true},
        {"sound on in a transaction, read inside it",
         [&] {
             // The transaction is still open at the two reads, which must already see the new
             // values.
             engine::SettingsStore::Transaction t(store.get());
             switches(0, 1);
             EXPECT_TRUE(SoundManager::IsSoundOn());
             EXPECT_FALSE(SoundManager::IsMusicOn());
         },
         true, false},
        {"the keys deleted", [&] { store->deleteAll(); }, false, false},
        {"both on again", [&] { switches(1, 1); }, true, true},
    };
    for (const Case& c : cases) {
        c.change();
        // Reading twice checks that a repeated read agrees with the first one after the change.
        for (int twice = 0; twice < 2; ++twice) {
            EXPECT_EQ(SoundManager::IsSoundOn(), c.sound) << c.name;
            EXPECT_EQ(SoundManager::IsMusicOn(), c.music) << c.name;
        }
    }
    // Another world's store is read for itself, whatever this one said.
    auto opened = engine::SettingsStore::open(dir.path() / "other.db");
    ASSERT_TRUE(opened) << opened.error();
    std::unique_ptr<engine::SettingsStore> other = std::move(opened).value();
    other->setInt("sound", 0);
    auto otherWorld = engine::testing::loopbackWorld(dir.path(), other.get(), true);
    EXPECT_FALSE(SoundManager::IsSoundOn());
    // While the second world lives, the static calls read its store. Once it is gone the first
    // world's store counts again, where the last case left sound on.
    otherWorld.reset();
    EXPECT_TRUE(SoundManager::IsSoundOn());
}

TEST_F(SoundManagerTest, RefusalsAreLoggedOnlyWithDebugLevel) {
    switches(0, 0);
    engine::log::Capture log;
    manager->PlaySound("sfx_claim");
    manager->PlayMusic("mfx_a");
    EXPECT_TRUE(log.lines().empty());
    manager->debugLevel = 1;
    manager->PlaySound("sfx_claim");
    manager->PlaySoundDelay("sfx_two", 1.0f);
    manager->PlayMusic("mfx_a");
    manager->PlaySoundAtPosition("sfx_claim", {}, 1.0f);
    manager->PlaySoundOneShot(nullptr, engine::AudioClipRef{"sfx_claim"});
    // Five refused calls give three lines: the positioned and the one-shot effect are refused
    // without a word even at debug level 1.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"[SoundManager.class] - Is Sound Off : sfx_claim",
                                                     "[SoundManager.class] - Is Sound Off : sfx_two",
                                                     "[SoundManager.class] - Is Music Off : mfx_a"}));
    switches(1, 1);
    log.clear();
    manager->PlaySound("sfx_nope");
    manager->PlayMusic("mfx_nope");
    EXPECT_TRUE(log.lines().empty()) << "an unknown clip plays nothing and says nothing";
    EXPECT_EQ(track("mfx_nope"), nullptr);
}

TEST_F(SoundManagerTest, BeforeTheFirstRunSetUpMusicIsOff) {
    // A missing key counts as off, so the call below does not even make a track.
    ASSERT_FALSE(store->hasKey("music"));
    manager->PlayMusic("mfx_a");
    EXPECT_EQ(track("mfx_a"), nullptr);
    EXPECT_EQ(peakOver(0.2), 0.0f);
    // The first-run set-up switches both on with no sound manager in its scene.
    world->destroy(&manager->gameObject());
    world->frame(0.016);
    ASSERT_EQ(SoundManager::Instance(), nullptr);
    SoundManager::MusicOn();
    SoundManager::SoundOn();
    EXPECT_EQ(store->getInt("music"), 1);
    EXPECT_EQ(store->getInt("sound"), 1);
    // The two calls above leave the vibration key alone.
    EXPECT_FALSE(store->hasKey("vibration"));
}

TEST_F(SoundManagerTest, TracksSwitchRestartAndLayer) {
    switches(1, 1);
    manager->PlayMusic("mfx_a");
    AudioSource* a = track("mfx_a");
    ASSERT_NE(a, nullptr);
    seconds(1.0);
    manager->PlayMusic("mfx_a");  // already playing: untouched
    EXPECT_NEAR(a->time(), 1.0f, 0.05f);

    // Without a third argument of true, starting one track stops the other; with it, further down,
    // both play together.
    manager->PlayMusic("mfx_b");
    AudioSource* b = track("mfx_b");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->gameObject().parent(), &manager->gameObject());
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_TRUE(b->loop);
    seconds(0.5);

    manager->PlayMusic("mfx_a");
    EXPECT_FALSE(b->isPlaying());
    EXPECT_TRUE(a->isPlaying());
    EXPECT_LT(a->time(), 0.05f) << "a track played again starts from its beginning";
    // Four PlayMusic calls with two names leave two entries, so a track is reused and not added
    // again.
    EXPECT_EQ(manager->musicList.size(), 2u);

    manager->PlayMusic("mfx_b", 0.5f, true);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_TRUE(manager->IsMusicPlay("mfx_a") && manager->IsMusicPlay("mfx_b"));
    EXPECT_FALSE(manager->IsMusicPlay("mfx_nope"));
    seconds(3.5);  // longer than either clip: tracks loop
    EXPECT_TRUE(a->isPlaying() && b->isPlaying());
}

TEST_F(SoundManagerTest, ATracksFirstPlayIsAtTheMusicVolumeLaterOnesAtTheGivenOne) {
    switches(1, 1);
    manager->PlayMusic("mfx_a", 0.9f);
    AudioSource* a = track("mfx_a");
    // The given 0.9 is not used the first time: the track takes the scene's volumeMusic of 0.5.
    EXPECT_FLOAT_EQ(a->volume, 0.5f);
    system->clearCaptured();
    seconds(0.5);
    const float first = engine::testing::rms(system->captured(), 0);
    manager->StopMusic("mfx_a");
    manager->PlayMusic("mfx_a", 0.9f);
    EXPECT_FLOAT_EQ(a->volume, 0.9f);
    // Clearing first makes the level cover just the half second that follows.
    system->clearCaptured();
    seconds(0.5);
    // The ratio should be 0.9 / 0.5 = 1.8, which shows that the volume reaches the mix and not
    // just the field.
    EXPECT_NEAR(engine::testing::rms(system->captured(), 0) / first, 0.9f / 0.5f, 0.1f);
}

TEST_F(SoundManagerTest, MusicOffStopsEverythingAndMusicOnPlaysNothing) {
    switches(1, 1);
    manager->PlayMusic("mfx_a");
    manager->PlayMusic("mfx_b", 1.0f, true);
    SoundManager::MusicOff();
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store->getInt("music", -1), 0);
    EXPECT_FALSE(manager->IsMusicPlay("mfx_a") || manager->IsMusicPlay("mfx_b"));
    EXPECT_EQ(peakOver(0.2), 0.0f);
    SoundManager::MusicOn();
    EXPECT_EQ(store->getInt("music"), 1);
    // Turning music on changes only the switch; stopped tracks stay silent until they are played
    // again.
    EXPECT_EQ(peakOver(0.2), 0.0f);
    manager->PlayMusic("mfx_a");
    EXPECT_TRUE(manager->IsMusicPlay("mfx_a"));
}

TEST_F(SoundManagerTest, PlayContinueFollowsTheSoundSwitchReplayMusicTheMusicSwitch) {
    switches(1, 1);
    manager->PlayMusic("mfx_a");
    manager->StopMusic("mfx_a");
    // Music stays on, so the sound switch alone can hold PlayContinue back, and ReplayMusic can
    // still start the same track.
    SoundManager::SoundOff();
    manager->PlayContinue("mfx_a");
    EXPECT_FALSE(manager->IsMusicPlay("mfx_a"));
    manager->ReplayMusic("mfx_a");
    EXPECT_TRUE(manager->IsMusicPlay("mfx_a"));
    // Unknown names have no track to start; the calls must simply return.
    manager->ReplayMusic("mfx_nope");
    manager->PlayContinue("mfx_nope");
}

TEST_F(SoundManagerTest, EffectPlayersGoBackToThePoolAfterTheirClips) {
    switches(1, 1);
    manager->PlaySound("sfx_two");
    EXPECT_EQ(playersOut(), 1u);
    // The player is due back at 2.0 + 0.15 = 2.15 s, so the checks at 2.1 s and 2.2 s fall on
    // either side.
    seconds(2.1);
    EXPECT_EQ(playersOut(), 1u);
    seconds(0.1);
    EXPECT_EQ(playersOut(), 0u) << "back 2.15 s after the start of a 2.0 s clip";

    // The return is due at 1.0 s of delay + 2.0 s of clip + 0.15 s = 3.15 s. The checks come at
    // 0.95 + 0.2 + 1.9 = 3.05 s and, 0.15 s later, at 3.2 s.
    manager->PlaySoundDelay("sfx_two", 1.0f);
    EXPECT_EQ(peakOver(0.95), 0.0f);
    EXPECT_GT(peakOver(0.2), 0.1f);
    seconds(1.9);  // 3.05 s
    EXPECT_EQ(playersOut(), 1u);
    seconds(0.15);
    EXPECT_EQ(playersOut(), 0u) << "back 3.15 s after the call";
}

TEST_F(SoundManagerTest, EffectsOverlapOnPlayersOfTheirOwn) {
    switches(1, 1);
    manager->PlaySound("sfx_claim");
    manager->PlaySound("sfx_claim");
    manager->PlaySound("sfx_claim");
    EXPECT_EQ(playersOut(), 3u) << "the pool grows past its two pre-filled players";
    EXPECT_EQ(system->mixer().activeVoices(), 3u);
    // 0.6 s is past the return time of 0.3 + 0.15 = 0.45 s.
    seconds(0.6);
    EXPECT_EQ(playersOut(), 0u);
    manager->PlaySound("sfx_claim");
    EXPECT_EQ(world->find("SoundManager/Pool_Sound")->children().size(), 3u) << "and reuses them";
}

TEST_F(SoundManagerTest, AnEffectAtAPositionIsHeardFromThere) {
    switches(1, 1);
    manager->PlaySound("sfx_boom");
    // The comma runs the 0.3 s first and then copies the samples. The copy is needed because the
    // buffer is cleared before the next measurement.
    const std::vector<float> flat = (seconds(0.3), system->captured());
    // By now 0.8 s have passed, so the 0.5 s clip has ended and its player is back in the pool.
    seconds(0.5);
    system->clearCaptured();
    manager->PlaySoundAtPosition("sfx_boom", {6, 0, 0}, 1.0f);
    seconds(0.3);
    // This is a reference to the live buffer, so both levels must be taken before it is cleared
    // again below.
    const std::vector<float>& placed = system->captured();
    const float flatBalance = engine::testing::rms(flat, 1) / engine::testing::rms(flat, 0);
    const float placedBalance = engine::testing::rms(placed, 1) / engine::testing::rms(placed, 0);
    EXPECT_NEAR(flatBalance, 1.0f, 0.05f);
    EXPECT_GT(placedBalance, 2.0f) << "from the right of a listener looking down -Z";
    seconds(0.5);
    // The same player, used flat again, is not left placed.
    system->clearCaptured();
    manager->PlaySound("sfx_boom");
    seconds(0.3);
    EXPECT_NEAR(engine::testing::rms(system->captured(), 1) / engine::testing::rms(system->captured(), 0),
                1.0f, 0.05f);
}

TEST_F(SoundManagerTest, ClipsByNameAndTheTimedRoutine) {
    // The name stands at indexes 1 and 3 of the scene's list. The result points into the manager's
    // own list.
    EXPECT_EQ(manager->GetAudioClipByName("sfx_claim"), &manager->sounds[1]) << "the first of that name";
    // The lookup minds upper and lower case, and the names of music tracks are not among the
    // sounds.
    EXPECT_EQ(manager->GetAudioClipByName("SFX_CLAIM"), nullptr);
    EXPECT_EQ(manager->GetAudioClipByName("mfx_a"), nullptr);

    int calls = 0;
    manager->startRoutine(manager->TimeSoundRoutine(0.5f, [&] { ++calls; }));
    // A routine without an action must run to its end without calling anything.
    manager->startRoutine(manager->TimeSoundRoutine(0.1f, nullptr));
    seconds(0.4);
    // The routine counts scaled time: 0.4 s have passed, the next second at scale 0 adds nothing,
    // and 0.2 s more make 0.6 s, past the 0.5 s it waits for.
    world->setTimeScale(0.0);
    seconds(1.0);
    EXPECT_EQ(calls, 0);
    world->setTimeScale(1.0);
    seconds(0.2);
    EXPECT_EQ(calls, 1);
}

TEST_F(SoundManagerTest, VibrationOnlyWhenItsSwitchIsExactlyOne) {
    int vibrations = 0;
    engine::vibration::setHandler([&](int ms) {
        ++vibrations;
        EXPECT_GT(ms, 0);
    });
    // No vibration key exists yet, and a missing key counts as off.
    manager->PlayVibration();
    // Here -1 is really stored, unlike in the gating test, where a negative value deletes the key.
    for (int v : {0, 2, -1}) {
        store->setInt("vibration", v);
        manager->PlayVibration();
    }
    EXPECT_EQ(vibrations, 0);
    SoundManager::VibrationOn();
    manager->PlayVibration();
    EXPECT_EQ(vibrations, 1);
    SoundManager::VibrationOff();
    manager->PlayVibration();
    EXPECT_EQ(vibrations, 1);
    EXPECT_EQ(store->getInt("vibration", -1), 0);
}

TEST_F(SoundManagerTest, TheManagerIsFoundButNeverMade) {
    EXPECT_EQ(SoundManager::Instance(), manager);
    // This load is followed by a frame before the new manager is looked up. From then on the old
    // pointer is only compared and never followed.
    world->loadScene("Sound");
    world->frame(0.016);
    SoundManager* next = SoundManager::Instance();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, manager) << "the new scene's manager";
    EXPECT_TRUE(next->musicList.empty());
    world->destroy(&next->gameObject());
    world->frame(0.016);
    EXPECT_EQ(SoundManager::Instance(), nullptr);
    const size_t objects = world->objectCount();
    SoundManager::MusicOff();
    // An unchanged count shows that the static call works without a manager and does not create
    // one.
    EXPECT_EQ(world->objectCount(), objects);
}

}  // namespace
