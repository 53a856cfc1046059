// What the player feels of the weapons with a controller in hand: each shot, and a grenade going
// off near them, under the vibration switch.
#include "game/utils/Rumble.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/Vibration.h"
#include "game/context/GameContext.h"
#include "game/weapon/Grenade.h"
#include "kit/manager/SoundManager.h"
#include "tests/game/support/PlayerWorld.h"

namespace {

using engine::Key;
using engine::Vec3;
using playerworld::PlayerWorld;

constexpr Vec3 kStart{-10, 0, 10};

// Collects the length of each vibration asked for while it is alive. The handler is global and
// holds a pointer to this object, so the object must stay in place, and its destructor takes the
// handler away before the list is gone.
struct Felt {
    std::vector<int> ms;
    Felt() {
        engine::vibration::setHandler([this](int m) { ms.push_back(m); });
    }
    ~Felt() { engine::vibration::setHandler(nullptr); }
};

TEST(Rumble, EveryShotAndANearBlastAreFeltOnlyWithVibrationOn) {
    PlayerWorld g;
    PlayerWorld::playOn(50);
    g.loadArena();
    GameContext::CurrentWeaponType = GameEnum::WeaponType::Gun;
    ASSERT_TRUE(g.loadPlayer(kStart));
    g.frames(2);
    // Created after the player has loaded, so the list starts with what the test itself causes.
    Felt felt;

    g.press(Key::E);
    g.frames(1);
    g.release(Key::E);
    g.seconds(1.0);
    EXPECT_TRUE(felt.ms.empty()) << "vibration is off on a fresh install";

    Brasko::SoundManager::VibrationOn();
    g.press(Key::E);
    g.frames(1);
    g.release(Key::E);
    // Comparing the whole list checks the count as well as the length: one shot, one pulse.
    EXPECT_EQ(felt.ms, std::vector<int>{Rumble::kGunshotMs});

    felt.ms.clear();
    auto drop = [&](const Vec3& at) {
        engine::GameObject* o =
            g.spawn({{"template", "templates/weapon/Grenade"}, {"position", {at.x, at.y, at.z}}}, "grenade");
        ASSERT_TRUE(o);
        Grenade* gr = o->getComponent<Grenade>();
        gr->TimeExplosion = 1;
        gr->Config(Vec3(0.0f));
    };
    // Both grenades lie ahead of the player with a 1 s fuse, and 1.2 s sees each explode; what
    // differs is the distance, 4 m beyond the reach here and 6 m in the second drop.
    drop(kStart + Vec3(0, 0.1f, -(Rumble::kBlastReach + 4.0f)));
    g.seconds(1.2);
    EXPECT_TRUE(felt.ms.empty()) << "too far off to feel";
    drop(kStart + Vec3(0, 0.1f, -6.0f));
    g.seconds(1.2);
    EXPECT_EQ(felt.ms, std::vector<int>{Rumble::kBlastMs});
}

}  // namespace
