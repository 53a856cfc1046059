// Monsters in a headless yard with real Bullet triggers and a Detour crowd: waiting, wandering,
// provocation, the chase around a wall, the kill on touch, damage, death and removal.
#include "game/enemy/Enemy.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/navigation/NavMeshAgent.h"
#include "game/context/GameContext.h"
#include "game/enemy/EnemyAnimation.h"
#include "game/manager/GameManager.h"
#include "game/manager/LevelManager.h"
#include "game/ui/UI_Hunter.h"
#include "game/ui/UI_Timer.h"
#include "tests/game/support/GameplayWorld.h"

namespace {

using engine::Vec3;
using gameplay::GameplayWorld;

// The map id decides the rules of a run: on map 0 the first hit on a calm monster reveals the
// items and starts the clock, while on map 50 kills are counted and the last one wins.
constexpr int kChaseMap = 0;
constexpr int kHunterMap = 50;
constexpr int kNoSuchLevel = 99;  // the catalogue has no such level: no intro, no items

// Call this before the level manager is spawned, as the tests here do, because the run is set up
// from the current owner.
void playOn(int mapId, int playId) {
    GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{mapId, playId});
}

// A monster of the CITY template, calm unless the case changes it before its first frame.
Enemy* addMonster(GameplayWorld& g, const Vec3& at, const std::function<void(Enemy&)>& setUp = {}) {
    engine::GameObject* o = g.spawnTemplate("templates/enemy/Monster_City", at);
    if (!o) return nullptr;
    Enemy* e = o->getComponent<Enemy>();
    // Both flags are cleared before setUp runs, so a case can switch either on again. No frame has
    // run yet, so the monster starts with the final values.
    e->IsPatrol = false;
    e->IsDetect = false;
    if (setUp) setUp(*e);
    return e;
}

// A level manager alone, for the runs that do not spawn the Chase map fixture, which brings its
// own.
void addLevel(GameplayWorld& g) {
    g.spawn({{"name", "Level"}, {"components", {{{"type", "LevelManager"}}}}});
}

// The animator is on the figure's object, not on the monster's. Without one the name is empty,
// which matches no state, so the check fails instead of crashing.
std::string animState(const Enemy& e) {
    const engine::Animator* a = e.Anim->gameObject().getComponent<engine::Animator>();
    return a ? a->currentState() : "";
}

// An empty list counts as not shown. Otherwise a level without items would pass for one whose
// items have been revealed.
bool itemsShown() {
    const auto& items = LevelManager::Instance().EnergyList();
    if (items.empty()) return false;
    for (const auto& i : items)
        if (!i || !i->activeSelf()) return false;
    return true;
}

class EnemyTest : public ::testing::Test {
protected:
    // Clears the global that playOn sets, so that no test starts on the level of the one before
    // it.
    void TearDown() override { GameContext::CurrentMapOwner.reset(); }
};

TEST_F(EnemyTest, ACalmMonsterStandsIdleUntilSetOnThePlayerThenRunsAroundTheWallAndKills) {
    GameplayWorld g;
    g.loadArena();
    playOn(kChaseMap, kNoSuchLevel);
    addLevel(g);
    Enemy* monster = addMonster(g, {8, 0, 8});
    ASSERT_TRUE(monster);
    gameplay::Player player = g.addPlayer({8.5f, 0, 8});  // inside the monster's trigger
    g.seconds(2);
    EXPECT_EQ(animState(*monster), "Idle");
    EXPECT_LT(gameplay::flatDistance(monster->transform().position(), {8, 0, 8}), 0.05f);
    EXPECT_FALSE(player.controller->IsDeath) << "a calm monster never kills";

    // On the other side of the wall: the only ways round are past its ends (|z| > 15).
    player.character->teleport({-8, 0, 8});
    g.frames(2);
    LevelManager::Instance().EnemyChase();
    bool throughTheWall = false;
    // Up to 600 frames, ten seconds at 60 a second, ending as soon as the player dies.
    for (int i = 0; i < 600 && !player.controller->IsDeath; ++i) {
        g.frames(1);
        const Vec3 p = monster->transform().position();
        // The wall stands at x 0 and ends at |z| 15. The band stops half a unit short of that, so
        // a monster cutting close round an end is not taken for one going through.
        if (std::abs(p.x) < 0.5f && std::abs(p.z) < 14.5f) throughTheWall = true;
    }
    EXPECT_TRUE(player.controller->IsDeath) << "the chasing monster reaches and kills the player";
    EXPECT_FALSE(throughTheWall);
    EXPECT_EQ(animState(*monster), "Run");
}

TEST_F(EnemyTest, ProximityProvokesOnlyWithinTheRadiusAndOnTheMaskedLayers) {
    struct Case {
        const char* name;
        float playerDistance;
        int mask;
        bool provoked;
    };
    // Mask is a set of layer bits, so a layer's number has to be shifted into its bit. The third
    // case uses bit 3, which is not the player's.
    const int playerLayer = 1 << gameplay::kPlayerLayer;
    const std::vector<Case> cases = {
        {"inside the radius", 4.0f, playerLayer, true},
        {"outside the radius", 7.0f, playerLayer, false},
        {"inside, but not on a masked layer", 4.0f, 1 << 3, false},
        {"inside, detection off", 4.0f, 0, false},
    };
    for (const Case& c : cases) {
        GameplayWorld g;
        g.loadArena();
        playOn(kChaseMap, 0);
        g.spawn(gameplay::readFixture("chase_map.json"), "chase_map.json");
        Enemy* monster = addMonster(g, {10, 0, -16}, [&](Enemy& e) {
            // A mask of 0 marks the case with detection off, so the table needs no column of its
            // own for it.
            e.IsDetect = c.mask != 0;
            e.AreaDetect = 5.0f;
            e.Mask = c.mask;
        });
        // Monster and player share z, so the distance lies in x alone: 4 puts the player at x 6,
        // inside the radius of 5, and 7 puts them at x 3, outside it.
        gameplay::Player player = g.addPlayer({10 - c.playerDistance, 0, -16});
        g.seconds(0.5);
        // IsDamage tells that the monster is provoked, not that it was hurt: nothing has hit it
        // yet.
        EXPECT_EQ(monster->IsDamage(), c.provoked) << c.name;
        EXPECT_FALSE(itemsShown()) << c.name << ": proximity never reveals the items";
        if (c.provoked) {
            // It is the first hit on a calm monster that reveals the items. Proximity has provoked
            // this one already, so the hit must leave them hidden.
            monster->TakeDamage(1);
            EXPECT_FALSE(itemsShown()) << c.name << ": a provoked monster's hit does not either";
        }
        (void)player;
    }
}

TEST_F(EnemyTest, AMonsterProvokedByProximityChasesOnOnceThePlayerIsOutOfItsRadius) {
    GameplayWorld g;
    g.loadArena();
    playOn(kChaseMap, 0);
    g.spawn(gameplay::readFixture("chase_map.json"), "chase_map.json");
    Enemy* monster = addMonster(g, {10, 0, -16}, [](Enemy& e) {
        e.IsDetect = true;
        e.AreaDetect = 5.0f;
        e.Mask = 1 << gameplay::kPlayerLayer;
    });
    gameplay::Player player = g.addPlayer({6, 0, -16});
    g.seconds(0.3);
    // The rest of the test means something only if the monster was provoked while the player stood
    // 4 away, inside the radius.
    ASSERT_TRUE(monster->IsDamage());
    // Far beyond its radius, across the yard: it still runs for the player, wherever they go.
    for (const Vec3& at : {Vec3{-12, 0, 12}, Vec3{12, 0, 12}}) {
        player.character->teleport(at);
        g.seconds(0.2);
        EXPECT_TRUE(monster->IsDamage());
        EXPECT_EQ(animState(*monster), "Run");
        const auto* agent = monster->gameObject().getComponent<engine::NavMeshAgent>();
        // Compares where the agent is heading, not where the monster is, since 0.2 s is too short
        // to cross the yard. It has to be renewed after each teleport, or it would still point at
        // the old place.
        EXPECT_LT(gameplay::flatDistance(agent->destination(), player.character->transform().position()),
                  0.5f);
    }
}

TEST_F(EnemyTest, DamageKillsAtZeroOnceAndOnlyTheFirstHitOnACalmMonsterStartsTheChase) {
    struct Case {
        const char* name;
        int mapId;
        bool provokedFirst;
        std::vector<int> hits;
        bool dead;
        int hpLeft;
        bool itemsRevealed;
        // Stays 0 for the kill on the Chase map too, as kills are counted in a Hunter run.
        int killsCounted;
    };
    // The monster starts with 240 health, so 10 leaves 230, two hits of 10 leave 220 and 239
    // leaves 1. In the Hunter kill, 190 leaves 50 and 60 takes it to -10; the two hits of 40 on
    // the body then change nothing, so Hp stays at -10 and one kill is counted.
    const std::vector<Case> cases = {
        {"a light hit on a calm monster", kChaseMap, false, {10}, false, 230, true, 0},
        {"a first hit that kills", kChaseMap, false, {240}, true, 0, true, 0},
        {"hits on a monster already provoked", kChaseMap, true, {10, 10}, false, 220, false, 0},
        {"Hunter: a kill, then more hits on the body",
         kHunterMap,
         false,
         {190, 60, 40, 40},
         true,
         -10,
         false,
         1},
        {"Hunter: hurt but alive", kHunterMap, false, {239}, false, 1, false, 0},
    };
    for (const Case& c : cases) {
        GameplayWorld g;
        g.loadArena();
        playOn(c.mapId, 0);
        if (c.mapId == kChaseMap) {
            g.spawn(gameplay::readFixture("chase_map.json"), "chase_map.json");
        } else {
            addLevel(g);
        }
        Enemy* monster = addMonster(g, {-10, 0, -10});
        addMonster(g, {-14, 0, -10});  // so a kill does not end a Hunter run
        g.addPlayer({12, 0, 12});
        g.frames(3);
        // Provokes the monster without a hit, so neither hit that follows finds it calm.
        if (c.provokedFirst) monster->SetDamage();
        for (int damage : c.hits) monster->TakeDamage(damage);
        EXPECT_EQ(monster->IsDeath(), c.dead) << c.name;
        // Expected in each case, since a hit provokes a monster whether or not it survives.
        EXPECT_TRUE(monster->IsDamage()) << c.name;
        EXPECT_EQ(monster->Hp, c.hpLeft) << c.name;
        EXPECT_EQ(itemsShown(), c.itemsRevealed) << c.name;
        EXPECT_EQ(UI_Hunter::Instance().TotalEnemy, c.killsCounted) << c.name;
    }
}

TEST_F(EnemyTest, AHunterRunSetsTheLastMonsterOnThePlayerAndIsWonOnTheLastKill) {
    GameplayWorld g;
    g.loadArena();
    playOn(kHunterMap, 0);
    addLevel(g);
    std::vector<Enemy*> monsters;
    for (const Vec3& at : {Vec3{-12, 0, -12}, Vec3{-12, 0, 12}, Vec3{12, 0, -12}})
        monsters.push_back(addMonster(g, at));
    g.addPlayer({12, 0, 12});
    g.seconds(0.5);  // the intro brings up the kill counter for the monsters found at the start
    // The steps below rely on exactly three: the second kill has to leave one monster, and the
    // third has to leave none.
    ASSERT_EQ(LevelManager::Instance().GetNumberEnemy(), 3);

    monsters[0]->TakeDamage(1000);
    // Two are left after the first kill, so the others stay calm; the change comes when one
    // remains.
    EXPECT_FALSE(monsters[1]->IsDamage());
    monsters[1]->TakeDamage(1000);
    EXPECT_TRUE(monsters[2]->IsDamage()) << "with one left, it hunts the player";
    EXPECT_FALSE(GameManager::Instance().IsEndGame);
    // Longer than the 2 s a body stays, so the last kill has to be counted and the run won with
    // the first two monsters gone.
    g.seconds(3);  // the first two are removed meanwhile
    monsters[2]->TakeDamage(1000);
    // TotalEnemy goes up with each kill, so 3 here means three killed, not three left.
    EXPECT_EQ(UI_Hunter::Instance().TotalEnemy, 3);
    EXPECT_TRUE(GameManager::Instance().IsEndGame);
}

TEST_F(EnemyTest, OnAChaseMapTheFirstHitOnACalmMonsterStartsTheClock) {
    GameplayWorld g;
    g.loadArena();
    playOn(kChaseMap, 0);
    g.spawn(gameplay::readFixture("chase_map.json"), "chase_map.json");
    Enemy* monster = addMonster(g, {-10, 0, -10});
    g.addPlayer({12, 0, 12});
    // Long enough for a running clock to have counted, so the 0 below shows that it has not
    // started.
    g.seconds(3);
    EXPECT_EQ(UI_Timer::Instance().TotalTime, 0) << "no clock before the chase";
    monster->TakeDamage(1);
    // The extra tenth of a second keeps the reading clear of the moment when the whole-second
    // count goes from 1 to 2.
    g.seconds(2.1);
    EXPECT_EQ(UI_Timer::Instance().TotalTime, 2);
    EXPECT_TRUE(itemsShown());
}

TEST_F(EnemyTest, ADeadMonsterFallsStopsAndIsRemovedTwoSecondsOfGameTimeLater) {
    GameplayWorld g;
    g.loadArena();
    playOn(kHunterMap, 0);
    addLevel(g);
    Enemy* monster = addMonster(g, {-10, 0, -10}, [](Enemy& e) {
        // Wandering gives the monster a reason to move, without which standing still after death
        // would prove nothing.
        e.IsPatrol = true;
        e.RadiusPatrol = 8;
    });
    // A second monster keeps the run from being won by the kill below.
    addMonster(g, {10, 0, 10});
    // Two units from the monster, close enough for the check that a body does not kill to mean
    // something.
    gameplay::Player player = g.addPlayer({-12, 0, -10});
    g.seconds(0.5);
    // A Ref becomes empty when its object is destroyed, so it can still be asked after the
    // removal, when the plain monster pointer must not be used.
    engine::Ref<engine::GameObject> body(&monster->gameObject());
    auto* agent = monster->gameObject().getComponent<engine::NavMeshAgent>();
    auto* capsule = monster->gameObject().getComponent<engine::CapsuleCollider>();

    monster->TakeDamage(1000);
    g.frames(2);
    EXPECT_EQ(animState(*monster), "Die");
    EXPECT_TRUE(agent->isStopped());
    EXPECT_FALSE(capsule->enabled());
    const Vec3 fell = monster->transform().position();

    // Paused: the body stays however long the pause lasts.
    g.world().setTimeScale(0);
    g.seconds(5);
    EXPECT_TRUE(body);
    g.world().setTimeScale(1);
    // The pause adds nothing to the delay. Two frames and 1.8 s make about 1.83 s of game time, so
    // the body is still there; the 0.3 s further on take it to about 2.13 s, past the limit of 2.
    g.seconds(1.8);
    ASSERT_TRUE(body);
    EXPECT_LT(glm::distance(monster->transform().position(), fell), 0.01f)
        << "a dead monster no longer moves";
    EXPECT_FALSE(player.controller->IsDeath) << "nor kills";
    g.seconds(0.3);
    EXPECT_FALSE(body) << "removed 2 s after death";
}

TEST_F(EnemyTest, AWanderingMonsterWalksBetweenReachablePointsNearIt) {
    GameplayWorld g;
    g.loadArena();
    playOn(kChaseMap, kNoSuchLevel);
    addLevel(g);
    const Vec3 home{-10, 0, 10};
    Enemy* monster = addMonster(g, home, [](Enemy& e) {
        e.IsPatrol = true;
        e.RadiusPatrol = 5;
    });
    g.addPlayer({12, 0, -12});
    // One frame is needed for the monster to choose its first point and set off.
    g.frames(1);
    EXPECT_EQ(animState(*monster), "Run");

    std::vector<Vec3> points;
    float farthest = 0.0f;
    for (int i = 0; i < 60 * 12; ++i) {
        g.frames(1);
        // Notes a point when it differs from the last one noted, so the 720 frames give one entry
        // per destination.
        if (points.empty() || monster->PatrolPoint() != points.back())
            points.push_back(monster->PatrolPoint());
        farthest = std::max(farthest, gameplay::flatDistance(monster->transform().position(), home));
    }
    EXPECT_GE(points.size(), 3u) << "a new point on each arrival";
    EXPECT_GT(farthest, 1.0f);
    EXPECT_FALSE(monster->IsDamage());
    for (const Vec3& p : points) {
        // A hit within 0.2 of the point means that it lies on the mesh, give or take the height.
        EXPECT_TRUE(engine::Navigation::samplePosition(p, 0.2f, 1).hit) << "on the mesh";
        // The origin is what the search returns when it finds no mesh, as the next test shows, so
        // here it would mean a failed search.
        EXPECT_NE(p, Vec3(0.0f)) << "the yard has mesh all round";
    }
}

TEST_F(EnemyTest, APatrolPointIsOnTheMeshNearTheMonsterOrTheOriginWhenThereIsNone) {
    GameplayWorld g;
    g.loadArena();
    playOn(kChaseMap, kNoSuchLevel);
    addLevel(g);
    Enemy* near = addMonster(g, {10, 0, -10});
    // No mesh lies near this spot, so its search must fall back to the origin on each try.
    Enemy* lost = addMonster(g, {300, 0, 300});  // far off the yard
    g.frames(2);
    // The points are random, so one good answer could be luck; twenty are tried.
    for (int i = 0; i < 20; ++i) {
        const Vec3 p = near->RandomPatrolPoint(4.0f);
        EXPECT_TRUE(engine::Navigation::samplePosition(p, 0.2f, 1).hit);
        // The check allows twice the radius asked for, so do not count on a point lying within 4
        // of the monster.
        EXPECT_LE(glm::distance(p, near->transform().position()), 8.0f);
        EXPECT_EQ(lost->RandomPatrolPoint(4.0f), Vec3(0.0f));
    }
}

}  // namespace
