#include "game/utils/SoundFirstRun.h"

#include <gtest/gtest.h>

#include "game/saved/KeloSave.h"
#include "kit/manager/SoundManager.h"
#include "tests/game/saved/Profile.h"

namespace {

// The splash scene that runs the set-up holds no sound manager: the switches need none.
TEST(SoundFirstRun, AFirstLaunchSwitchesMusicAndSoundOnAndLaterLaunchesLeaveThem) {
    test::Profile p;
    connectSoundToFirstRun();
    ASSERT_EQ(Brasko::SoundManager::Instance(), nullptr);
    KeloSave::Init();
    EXPECT_EQ(p.prefs().getInt("music", -1), 1);
    EXPECT_EQ(p.prefs().getInt("sound", -1), 1);
    EXPECT_FALSE(p.prefs().hasKey("vibration"));

    Brasko::SoundManager::MusicOff();
    Brasko::SoundManager::SoundOff();
    p.relaunch();
    connectSoundToFirstRun();
    KeloSave::Init();
    EXPECT_EQ(p.prefs().getInt("music", -1), 0);
    EXPECT_EQ(p.prefs().getInt("sound", -1), 0);
}

}  // namespace
