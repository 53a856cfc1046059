/*
 * Plays the game's sound cues through a real sound manager on a loopback audio device and checks
 * which clips are heard. SetUp switches music and sound on in the settings, builds the world on
 * them and spawns the manager; a test then calls a cue, steps frames and reads the result, effects
 * through playing() and music through the manager or its menu source. The last test stands outside
 * the fixture, in a world that holds no manager.
 */
#include "game/utils/SoundUtils.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SettingsStore.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/pool/SpawnPool.h"
#include "kit/manager/SoundManager.h"
#include "kit/utils/Qx_SoundUtils.h"
#include "tests/support/TestSupport.h"
#include "tests/support/audio/LoopbackWorld.h"

using Brasko::SoundManager;
using engine::AudioSource;
using engine::GameObject;

namespace {

// The game's own sound manager template and generated clips, on a loopback device.
class SoundUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& r = engine::TypeRegistry::global();
        engine::registerAudioComponents(r);
        engine::registerPoolComponents(r);
        SoundManager::Register(r);
        store = engine::SettingsStore::open(dir.path() / "prefs.db").valueOr(nullptr);
        store->setInt("music", 1);
        store->setInt("sound", 1);
        world = engine::testing::loopbackWorld(test::resourceDir(), store.get());
        world->createObject("Camera")->addComponent<engine::AudioListener>();
        ASSERT_TRUE(world->instantiate("sound/SoundManager"));
        manager = SoundManager::Instance();
        ASSERT_NE(manager, nullptr);
    }
    /// The clips the sound players taken from the pool are playing.
    std::vector<std::string> playing() {
        // One entry for each player that is both active and playing, so two overlapping plays of a
        // clip give its name twice.
        std::vector<std::string> out;
        for (GameObject* p : world->find("SoundManager/Pool_Sound")->children())
            if (p->activeSelf() && p->getComponent<AudioSource>()->isPlaying())
                out.push_back(p->getComponent<AudioSource>()->clip.name);
        return out;
    }

    // Members are destroyed in reverse order: the world goes before the store it was handed as a
    // plain pointer, and the store before the directory that holds its file.
    test::TempDir dir;
    std::unique_ptr<engine::SettingsStore> store;
    std::unique_ptr<engine::World> world;
    SoundManager* manager = nullptr;
};

TEST_F(SoundUtilsTest, EachEffectCuePlaysItsClipAndTwiceOverlaps) {
    const struct {
        void (*cue)();
        const char* clip;
    } cues[] = {
        {SoundUtils::Claim, "sfx_claim"},
        {SoundUtils::Scp, "sfx_scp"},
        {SoundUtils::Kill, "sfx_kill"},
        {SoundUtils::ScpDie, "sfx_scp_die"},
        {Qx_SoundUtils::Open, "sfx_open"},
        {Qx_SoundUtils::Close, "sfx_close"},
        {Qx_SoundUtils::ClickButtonLow, "sfx_button_low"},
        {Qx_SoundUtils::ClickButtonHigh, "sfx_button_high"},
        {Qx_SoundUtils::ClickButtonPurchase, "sfx_purchase"},
    };
    for (const auto& c : cues) {
        SCOPED_TRACE(c.clip);
        c.cue();
        // The second call comes before any frame has run, so two players must be out at once;
        // restarting a single player would leave one name in the list.
        c.cue();
        world->frame(1.0 / 60);
        EXPECT_EQ(playing(), (std::vector<std::string>{c.clip, c.clip}));
        test::runFrames(*world, 8 * 60);  // the longest effect has ended and its player is back
        EXPECT_TRUE(playing().empty());
    }
}

TEST_F(SoundUtilsTest, TheMenuTrackIsNotRestartedAndTheGameTrackReplacesIt) {
    SoundUtils::HomeMusic();
    AudioSource* menu = manager->gameObject().findChild("mfx_menu")->getComponent<AudioSource>();
    test::runFrames(*world, 60);
    // A restart would put the source's time back to 0; it must still read about 1 s, the length of
    // the 60 frames.
    SoundUtils::HomeMusic();
    EXPECT_NEAR(menu->time(), 1.0f, 0.05f);
    SoundUtils::GamePlay();
    EXPECT_FALSE(menu->isPlaying());
    EXPECT_TRUE(manager->IsMusicPlay("mfx_music_game"));
    SoundManager::SoundOff();
    SoundUtils::Claim();
    EXPECT_TRUE(playing().empty());
}

TEST(SoundUtilsWithoutManager, CuesAreSkipped) {
    engine::World world;
    SoundUtils::HomeMusic();
    SoundUtils::Kill();
    Qx_SoundUtils::ClickButtonHigh();
    // The cues neither crash without a manager nor create one, or a player, of their own.
    EXPECT_EQ(world.objectCount(), 0u);
}

}  // namespace
