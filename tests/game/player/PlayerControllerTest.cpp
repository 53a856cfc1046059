// The player controller on the game's player template in a headless yard: walking speeds and
// boosters, the moving test, death by monsters and death areas, the banner and lose popup,
// revival with its grace and the monsters' halt.
#include "game/player/P_Controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/audio/Vibration.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/CharacterMovement.h"
#include "game/manager/GameManager.h"
#include "game/manager/LevelManager.h"
#include "game/player/P_Callback.h"
#include "game/player/P_Protect.h"
#include "game/utils/Rumble.h"
#include "tests/game/support/PlayerWorld.h"

namespace {

using engine::Key;
using engine::Vec3;
using playerworld::PlayerWorld;

// Only the horizontal part of the velocity counts, so settling onto the floor or falling cannot
// pass for walking speed.
float flatSpeed(const P_Controller& c) {
    const Vec3 v = c.CharacterMovement->velocity();
    return std::hypot(v.x, v.z);
}

/// The speed the player walks at with W held for a while, from a fresh start.
float walkedSpeed(PlayerWorld& g, P_Controller& c) {
    // Each measurement starts from the same spot, so repeated calls in one test walk the same
    // stretch instead of drifting further across the arena.
    g.character()->teleport({-10, 0, 14});
    g.press(Key::W);
    g.seconds(0.3);
    // The speed has to be read while the key is still down; after the release the player comes to
    // a stand.
    const float speed = flatSpeed(c);
    g.release(Key::W);
    g.frames(2);
    return speed;
}

// Each booster multiplies the speed in force by two, so they stack: a configured speed s becomes
// 2s, then 4s. The tolerance widens in the same proportion.
TEST(PlayerSpeed, BoostersDoubleTheSpeedForGoodAndResetsReturnToIt) {
    PlayerWorld g;
    g.loadArena();
    P_Controller* c = g.loadPlayer({-10, 0, 14});
    ASSERT_TRUE(c);
    g.frames(2);
    // The expected speeds are all derived from the value the template carries, so retuning the
    // player does not break the test.
    const float configured = c->CurrentSpeed;
    ASSERT_GT(configured, 0.0f);
    EXPECT_NEAR(walkedSpeed(g, *c), configured, 0.01f) << "the configured speed from the start";

    c->BoosterSpeed();
    EXPECT_NEAR(walkedSpeed(g, *c), 2 * configured, 0.02f);
    c->BoosterSpeed();
    EXPECT_NEAR(walkedSpeed(g, *c), 4 * configured, 0.04f) << "two boosters";

    // ChangeSpeed sets what the player walks at but leaves CurrentSpeed alone. CurrentSpeed is the
    // value ResetToCurrentSpeed goes back to, so the boosts survive a temporary change.
    c->ChangeSpeed(1.5f);
    EXPECT_NEAR(walkedSpeed(g, *c), 1.5f, 0.01f);
    EXPECT_FLOAT_EQ(c->CurrentSpeed, 4 * configured) << "a change leaves the speed in force";
    c->ResetToCurrentSpeed();
    EXPECT_NEAR(walkedSpeed(g, *c), 4 * configured, 0.04f) << "back to the boosted speed";
}

// The rows place the threshold between 0.1, which still counts as standing, and 0.2, which counts
// as moving.
TEST(PlayerSpeed, OnlyMotionAboveTheThresholdCountsAsMoving) {
    const struct {
        float speed;
        bool moving;
    } cases[] = {{0.0f, false}, {0.1f, false}, {0.2f, true}, {5.0f, true}};
    PlayerWorld g;
    g.loadArena();
    P_Controller* c = g.loadPlayer({-10, 0, 14});
    g.frames(2);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.speed);
        c->ChangeSpeed(k.speed);
        g.press(Key::W);
        g.seconds(0.3);
        // The real speed is checked before IsMoving, so a wrong verdict cannot be put down to a
        // walk that never reached the speed asked for. The margin of 0.005 keeps 0.1 and 0.2 well
        // apart.
        EXPECT_NEAR(flatSpeed(*c), k.speed, 0.005f);
        EXPECT_EQ(c->IsMoving(), k.moving);
        g.release(Key::W);
        g.frames(2);
        EXPECT_FALSE(c->IsMoving()) << "standing again";
    }
}

TEST(PlayerPlacement, SetPositionTeleportsAndRecordsTheCheckpoint) {
    PlayerWorld g;
    g.loadArena();
    P_Controller* c = g.loadPlayer({-10, 0, 14});
    engine::GameObject* start = g.spawn({{"name", "Start"}, {"position", {-6, 0, -9}}});
    g.frames(2);
    // SetPosition takes a transform, not a bare point, because it also remembers the transform's
    // object as the checkpoint. The facing is given separately, in degrees of yaw.
    c->SetPosition(start->transform());
    c->SetBeginRotation(135.0f);
    g.frames(1);
    EXPECT_LT(glm::distance(g.player->transform().position(), Vec3(-6, 0, -9)), 0.05f);
    EXPECT_NEAR(g.character()->yaw(), 135.0f, 1e-3f);
    EXPECT_EQ(c->CurrentCheckPoint(), start);
}

// What a player's death shows: the kill cue, the banner, the lose popup.
struct Shown {
    bool dead = false;
    int killCues = 0;
    bool banner = false;
    bool popup = false;
};

// Banner and popup are judged by whether the world finds their objects, not by a flag that the
// popup keeps about itself.
Shown look(PlayerWorld& g, const P_Controller& c) {
    Shown s;
    s.dead = c.IsDeath;
    s.killCues = g.playing("sfx_kill");
    s.banner = g.world().find("HudRun/Banner") != nullptr;
    s.popup = g.world().find("PopupLose/Panel") != nullptr;
    return s;
}

// Death is the monster's touch: the shield, the revival grace, a win or an earlier death each turn
// it away. DeathDirect is the death area, which goes through shield and grace and yields here only
// to a win. They also differ in what follows: a touch shows the banner first and the popup about 2
// s later, an area opens the popup by the next frame with no banner.
TEST(PlayerDeath, TheRulesOfMonsterContactAndDeathAreas) {
    enum class Before { Alive, Shield, Grace, Won, Dead };
    enum class By { Monster, Area };
    const struct {
        const char* name;
        Before before;
        By by;
        Shown now;        // the frame after
        bool popupLater;  // the lose popup 2 s later
        int rumbleMs;     // what the controller felt, with vibration on
    } cases[] = {
        {"caught", Before::Alive, By::Monster, {true, 1, true, false}, true, Rumble::kCaughtMs},
        {"into a death area", Before::Alive, By::Area, {true, 1, false, true}, true, 0},
        {"caught behind the shield",
         Before::Shield,
         By::Monster,
         {false, 0, false, false},
         false,
         Rumble::kShieldStrikeMs},
        {"a death area through the shield", Before::Shield, By::Area, {true, 1, false, true}, true, 0},
        {"caught in the revival grace", Before::Grace, By::Monster, {false, 0, false, false}, false, 0},
        {"a death area in the revival grace", Before::Grace, By::Area, {true, 1, false, true}, true, 0},
        {"caught after the win", Before::Won, By::Monster, {false, 0, false, false}, false, 0},
        {"a death area after the win", Before::Won, By::Area, {false, 0, false, false}, false, 0},
        {"caught again while dead", Before::Dead, By::Monster, {true, 0, false, false}, false, 0},
    };
    // Every row builds a world of its own, so a shield, a grace or a popup from one row cannot
    // colour the next.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        PlayerWorld g;
        g.loadArena();
        P_Controller* c = g.loadPlayer({-10, 0, 14}, true);
        ASSERT_TRUE(c);
        g.frames(2);
        int notified = 0;
        P_Callback::Instance().PlayerDeathCallback.Add([&] { ++notified; });
        g.store().setInt("vibration", 1);
        int felt = 0;
        // The handler adds up the milliseconds, so a rumble played twice fails the row just as a
        // missing one does.
        engine::vibration::setHandler([&](int ms) { felt += ms; });
        switch (k.before) {
            case Before::Alive:
                break;
            case Before::Shield:
                c->BoosterProtect();
                break;
            case Before::Grace:
                c->Reborn();
                break;
            case Before::Won:
                GameManager::Instance().IsEndGame = true;
                break;
            case Before::Dead:
                // The flag is set by hand, without the effects of a real death. Any cue, banner or
                // popup seen afterwards would therefore come from the second contact.
                c->IsDeath = true;
                break;
        }
        g.frames(1);
        if (k.by == By::Monster)
            c->Death();
        else
            c->DeathDirect();
        g.frames(1);
        const Shown s = look(g, *c);
        EXPECT_EQ(s.dead, k.now.dead);
        EXPECT_EQ(s.killCues, k.now.killCues);
        EXPECT_EQ(s.banner, k.now.banner);
        EXPECT_EQ(s.popup, k.now.popup);
        // The notification goes with the banner: a kill by a monster raises it once, while a death
        // area kills without it.
        EXPECT_EQ(notified, k.now.banner ? 1 : 0) << "the death notification";
        EXPECT_EQ(felt, k.rumbleMs) << "the rumble";
        // The handler holds a reference to a local of this loop pass, so it has to be removed
        // before that local goes out of scope.
        engine::vibration::setHandler(nullptr);
        g.seconds(2.1);
        EXPECT_FALSE(look(g, *c).banner) << "the banner is gone after 2 s";
        EXPECT_EQ(look(g, *c).popup, k.popupLater);
    }
}

// The monsters stand 0.9 m apart and the player lands midway, 0.45 m from each. Whichever contact
// comes second finds the player already dead, so cue and notification must stay at one.
TEST(PlayerDeath, TwoMonstersTouchingInOneStepKillOnce) {
    PlayerWorld g;
    g.loadArena();
    P_Controller* c = g.loadPlayer({-10, 0, 14}, true);
    Enemy* a = g.addMonster({8, 0, 8});
    Enemy* b = g.addMonster({8.9f, 0, 8});
    ASSERT_TRUE(c && a && b);
    g.frames(2);
    int notified = 0;
    P_Callback::Instance().PlayerDeathCallback.Add([&] { ++notified; });
    for (Enemy* e : {a, b}) {
        // SetDamage provokes the monster and Stop keeps it standing, so the contact comes from the
        // teleport alone and reaches both in the same step.
        e->SetDamage();
        e->Stop(true);
    }
    g.frames(2);
    ASSERT_FALSE(c->IsDeath);
    // Into both trigger volumes at once.
    g.character()->teleport({8.45f, 0, 8});
    g.frames(2);
    EXPECT_TRUE(c->IsDeath);
    EXPECT_EQ(g.playing("sfx_kill"), 1);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(look(g, *c).banner);
}

TEST(PlayerRevival, GraceForFiveSecondsMonstersHaltedForTenAndAContactMustBeNew) {
    PlayerWorld g;
    g.loadArena();
    PlayerWorld::playOn(0, 99);  // a level the catalogue lacks: the manager only gathers monsters
    g.spawn({{"name", "Level"}, {"components", {{{"type", "LevelManager"}}}}});
    P_Controller* c = g.loadPlayer({-10, 0, 14}, true);
    Enemy* monster = g.addMonster({8, 0, 8});
    ASSERT_TRUE(c && monster);
    engine::NavMeshAgent* agent = monster->gameObject().getComponent<engine::NavMeshAgent>();
    g.frames(2);
    monster->SetDamage();
    monster->Stop(true);
    g.character()->teleport({8.3f, 0, 8});
    g.frames(2);
    ASSERT_TRUE(c->IsDeath);
    GameManager::Instance().IsEndGame = true;  // a revival also clears the end of the run

    c->Reborn();
    EXPECT_FALSE(c->IsDeath);
    EXPECT_FALSE(GameManager::Instance().IsEndGame);
    EXPECT_TRUE(c->IsRebornTime());
    EXPECT_TRUE(agent->isStopped());
    const engine::Vec3 fell = g.player->transform().position();

    // 4.9 s and then 0.2 s more put the two checks at 4.9 s and 5.1 s, one on each side of the end
    // of the 5 s grace.
    g.seconds(4.9);
    EXPECT_TRUE(c->IsRebornTime());
    EXPECT_LT(glm::distance(g.player->transform().position(), fell), 0.05f)
        << "revived where the player fell";
    g.seconds(0.2);
    EXPECT_FALSE(c->IsRebornTime()) << "vulnerable again after 5 s";
    EXPECT_FALSE(c->IsDeath) << "the monster still inside the player's volume has not touched anew";

    // Out of reach and back: a new contact, while the monsters still stand.
    g.character()->teleport({-10, 0, 14});
    // A contact counts on entering the volume. The frames spent far away let the physics see the
    // player leave, so that the return is an entry again.
    g.frames(3);
    g.character()->teleport({8.3f, 0, 8});
    g.frames(3);
    EXPECT_TRUE(c->IsDeath);
    EXPECT_TRUE(agent->isStopped());
    c->Reborn();  // a second revival: its own halt of 10 s; the first one ends at 10 s
    // The second revival comes about 5.2 s after the first: 4.9 + 0.2 s and six frames. Waiting
    // 4.7 s more reaches 9.9 s after the first, still within both halts.
    g.seconds(10.0 - 5.2 - 0.1);
    EXPECT_TRUE(agent->isStopped());
    g.character()->teleport({-10, 0, 14});
    // The player is moved away before the second grace runs out. This wait ends 4.7 + 10.3 = 15 s
    // after the second revival, well past its halt of 10 s.
    g.seconds(10.3);
    EXPECT_FALSE(agent->isStopped()) << "released 10 s after the last revival";
}

// The first grace would end at 5 s, which is 2 s into the second one. Being still protected at 7 s
// shows that the old ending does not cut the new grace short; at 8.1 s, 5.1 s after the second
// revival, it is over.
TEST(PlayerRevival, AGraceStartsAfreshOnEachRevival) {
    PlayerWorld g;
    g.loadArena();
    P_Controller* c = g.loadPlayer({-10, 0, 14}, true);
    g.frames(2);
    c->Reborn();
    g.seconds(3);
    c->Reborn();
    g.seconds(4);
    EXPECT_TRUE(c->IsRebornTime()) << "7 s after the first revival, 4 s after the second";
    g.seconds(1.1);
    EXPECT_FALSE(c->IsRebornTime());
}

}  // namespace
