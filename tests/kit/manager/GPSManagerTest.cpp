/*
 * Checks that the leaderboard and achievement calls have no effect and that sign-in calls back
 * only on success. A scripted platform counts what it is asked and answers at once, so no frames
 * are needed. The active platform is global, so the earlier one is saved and put back at the end.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "kit/manager/GPSManager.h"
#include "kit/manager/SocialPlatform.h"

namespace {

/// A social interface that answers as told.
struct ScriptedPlatform : Brasko::SocialPlatform {
    bool answer = true;
    int asked = 0;
    void Authenticate(std::function<void(bool)> done) override {
        ++asked;
        done(answer);
    }
};

TEST(GPSManager, OperationsDoNothingAndSignInCallsBackOnlyOnSuccess) {
    engine::World w;
    ScriptedPlatform platform;
    Brasko::SocialPlatform* before = Brasko::SocialPlatform::Active();
    Brasko::SocialPlatform::SetActive(&platform);
    auto& gps = Brasko::GPSManager::Instance();
    // Counted after Instance(), which may itself add an object to the world.
    const auto objects = w.objectCount();
    gps.AuthenticateAndShowLeaderBoard();
    gps.ShowLeaderBoard("board");
    gps.ShowAllLeaderBoard();
    gps.UnLockAchievement("first", [] { FAIL() << "never called"; });
    gps.ShowAchievementUI();
    gps.PutScore(1234567890123, "board");
    gps.PutLevel();
    EXPECT_EQ(platform.asked, 0);
    EXPECT_EQ(w.objectCount(), objects);

    int signedIn = 0;
    gps.Authenticate([&] { ++signedIn; });
    platform.answer = false;
    gps.Authenticate([&] { ++signedIn; });
    EXPECT_EQ(platform.asked, 2);
    // Both calls reached the platform, but only the first was answered with true.
    EXPECT_EQ(signedIn, 1);
    Brasko::SocialPlatform::SetActive(before);
}

}  // namespace
