/*
 * Checks which sounds put a caption on the HUD, what it says and how long it stays. The tests play
 * sounds through SoundUtils or provoke an enemy in a running world, then read the caption panel
 * and its text. Captions have to be switched on first, and tests that depend on monster positions
 * clear the map's own monsters before placing theirs.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Transform.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "game/enemy/Enemy.h"
#include "game/player/P_Controller.h"
#include "game/utils/SettingUtils.h"
#include "game/utils/SoundUtils.h"
#include "tests/game/support/FlowWorld.h"

namespace {

const std::string kCaption = "HudButtons/Captions/Panel";

class Captions : public ::testing::Test {
protected:
    void SetUp() override { w.startRun(0); }
    /// Takes the map's own monsters away, so that only the test's are about.
    void clearMonsters() {
        for (Enemy* e : w.world->findObjectsOfType<Enemy>(true)) w.world->destroy(&e->gameObject());
        w.run(flow::kFrame);
    }
    /// A monster of the first map `metres` away from the player along `direction`.
    void monsterAt(const engine::Vec3& direction, float metres) {
        auto made = w.world->instantiate("templates/enemy/Monster_City");
        // A fatal assertion returns from this helper only, so the calling test carries on after
        // the failure.
        ASSERT_TRUE(made) << made.error();
        const engine::Transform& player = P_Controller::Instance().Character->transform();
        // The direction is not normalised, so its length scales the distance: 1 forward and 0.2
        // right at 8 metres gives 8 ahead and 1.6 to the right.
        made.value()->transform().setPosition(player.position() + direction * metres);
    }
    flow::FlowWorld w;
};

TEST_F(Captions, OffByDefaultAndOnlyForTheDangerCuesWhenOn) {
    SoundUtils::Scp();
    w.run(0.1);
    EXPECT_FALSE(w.shown(kCaption)) << "captions are off until the player asks for them";

    SettingUtils::SetCaptions(true);
    SoundUtils::Claim();
    SoundUtils::GamePlay();
    w.run(0.1);
    EXPECT_FALSE(w.shown(kCaption)) << "pickups and music are not danger";

    SoundUtils::Kill();
    w.run(0.1);
    EXPECT_TRUE(w.shown(kCaption));
    EXPECT_EQ(w.text(kCaption + "/Text"), "[A monster strikes]");
    // The strike's caption is 2.1 s old when the next sound replaces it. The new one is still up
    // at 2 s of its own time and gone at 3.1 s.
    w.run(2.0);
    SoundUtils::Scp();  // a new caption starts its own time
    w.run(2.0);
    EXPECT_TRUE(w.shown(kCaption));
    // Only the start is compared, because the map's own monsters are still about and a direction
    // may follow.
    EXPECT_EQ(w.text(kCaption + "/Text").rfind("[A monster calls", 0), 0u);
    w.run(1.1);
    EXPECT_FALSE(w.shown(kCaption));
}

// The heartbeat of a hunted player is a danger cue too; the steps of the player's own feet are not.
TEST_F(Captions, TheHeartbeatOfAHuntIsCaptioned) {
    SettingUtils::SetCaptions(true);
    clearMonsters();
    const engine::Transform& player = P_Controller::Instance().Character->transform();
    monsterAt(player.forward(), 30.0f);
    w.run(1.0);
    EXPECT_FALSE(w.shown(kCaption)) << "a calm monster sets no heart racing";
    // Provoking the same monster shows that the hunt, not its presence, brings the caption.
    for (Enemy* e : w.world->findObjectsOfType<Enemy>()) e->SetDamage();
    w.run(0.5);
    EXPECT_TRUE(w.shown(kCaption));
    EXPECT_EQ(w.text(kCaption + "/Text"), "[Your heart pounds]");
}

struct Place {
    const char* name;
    float forward, right;
    const char* caption;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages.
void PrintTo(const Place& p, std::ostream* os) {
    *os << p.name;
}

class CaptionsWhere : public Captions, public ::testing::WithParamInterface<Place> {};

TEST_P(CaptionsWhere, TheCallSaysWhereTheNearestMonsterIs) {
    SettingUtils::SetCaptions(true);
    clearMonsters();
    const engine::Transform& player = P_Controller::Instance().Character->transform();
    monsterAt(player.forward() * GetParam().forward + player.right() * GetParam().right, 8.0f);
    // A decoy on the opposite side, at 30 against 8, would give the wrong wording if the farther
    // monster were chosen.
    monsterAt(player.forward() * -GetParam().forward - player.right() * GetParam().right, 30.0f);
    w.run(flow::kFrame);
    SoundUtils::Scp();
    EXPECT_EQ(w.text(kCaption + "/Text"), GetParam().caption);
}

// The larger offset decides the wording: Right stands 2.4 behind but 8 to the right, and reads as
// right.
INSTANTIATE_TEST_SUITE_P(Monsters, CaptionsWhere,
                         ::testing::Values(Place{"Ahead", 1, 0.2f, "[A monster calls, ahead]"},
                                           Place{"Behind", -1, -0.3f, "[A monster calls, behind you]"},
                                           Place{"Left", 0.3f, -1, "[A monster calls, to your left]"},
                                           Place{"Right", -0.3f, 1, "[A monster calls, to your right]"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Captions, WithoutAMonsterTheCallIsCaptionedPlainly) {
    SettingUtils::SetCaptions(true);
    clearMonsters();
    SoundUtils::Scp();
    EXPECT_EQ(w.text(kCaption + "/Text"), "[A monster calls]");
}

}  // namespace
