// The game scene as the menu starts it, on each map: everything loads, and the run is set up
// on the map's own data (the player at its start facing its way, its monsters, its items).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Key.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "engine/render/Light.h"
#include "game/context/GameContext.h"
#include "game/enemy/Enemy.h"
#include "game/manager/LevelManager.h"
#include "game/player/P_Controller.h"
#include "game/saved/KeloSave.h"
#include "game/weapon/Gun.h"
#include "tests/content/data/MapWorld.h"

namespace {

TEST(GameScene, StartsARunOnEachMapFromItsOwnData) {
    for (const auto& map : content_test::kMaps) {
        SCOPED_TRACE(map.name);
        content_test::MapWorld w(true);
        KeloSave::Init();
        GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{map.id, 0});
        ASSERT_TRUE(w.world().loadSceneNow("GameScene"));
        test::runFrames(w.world(), 30);

        LevelManager& level = LevelManager::Instance();
        ASSERT_EQ(level.gameObject().name(), map.name) << "the map template did not load";
        ASSERT_TRUE(level.StartPosition);
        auto* character = P_Controller::Instance().Character.get();
        ASSERT_NE(character, nullptr);
        const engine::Vec3 at = character->transform().position(),
                           start = level.StartPosition->transform().position();
        EXPECT_LT(glm::length(engine::Vec2(at.x - start.x, at.z - start.z)), 0.3f)
            << "the player is not at the start";
        EXPECT_LT(std::abs(std::remainder(character->yaw() - level.Yaw, 360.0f)), 1.0f);

        EXPECT_EQ(level.GetNumberEnemy(), static_cast<int>(w.world().findObjectsOfType<Enemy>().size()));
        EXPECT_GT(level.GetNumberEnemy(), 0);
        if (!map.chase) {
            EXPECT_TRUE(level.EnergyList().empty());
            continue;
        }
        EXPECT_EQ(static_cast<int>(level.EnergyList().size()), level.MapPlay.NumberItem);
        std::set<std::pair<int, int>> spots;
        for (const auto& item : level.EnergyList()) {
            ASSERT_TRUE(item);
            EXPECT_FALSE(item->activeSelf()) << "an item is shown before the run starts";
            const engine::Vec3 p = item->transform().position();
            spots.insert({int(std::lround(p.x * 10)), int(std::lround(p.z * 10))});
        }
        EXPECT_EQ(spots.size(), level.EnergyList().size()) << "two items on one point";
    }
}

// The crosshair sits in the middle of the screen: every gun's shot leaves from the camera along
// its view, whatever the cant of the gun model in the hand.
TEST(GameScene, EveryGunShootsWhereTheCrosshairPoints) {
    content_test::MapWorld w(true);
    KeloSave::Init();
    GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{0, 0});
    ASSERT_TRUE(w.world().loadSceneNow("GameScene"));
    test::runFrames(w.world(), 5);
    engine::GameObject* camera = w.world().find("Player/CameraPlayer");
    engine::GameObject* weapons = w.world().find("Player/CameraPlayer/Weapons");
    ASSERT_TRUE(camera && weapons);
    int guns = 0;
    for (engine::GameObject* gun : weapons->children()) {
        engine::GameObject* aim = gun->findChild("Aim");
        if (!aim) continue;
        SCOPED_TRACE(gun->name());
        ++guns;
        EXPECT_GT(glm::dot(aim->transform().forward(), camera->transform().forward()), 0.99999f);
        EXPECT_LT(glm::distance(aim->transform().position(), camera->transform().position()), 0.05f);
    }
    EXPECT_EQ(guns, 7);
}

// A shot lights up what is around the gun while its flash burns, and the light is gone soon after.
TEST(GameScene, AShotLightsUpItsSurroundingsForAMoment) {
    content_test::MapWorld w(true);
    KeloSave::Init();
    GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{0, 0});
    ASSERT_TRUE(w.world().loadSceneNow("GameScene"));
    test::runFrames(w.world(), 5);
    engine::GameObject* muzzle = w.world().find("Player/CameraPlayer/Weapons/Gun_0/Model/Muzzle");
    ASSERT_NE(muzzle, nullptr);
    auto* light = muzzle->getComponent<engine::Light>();
    auto* gun = w.world().find("Player/CameraPlayer/Weapons/Gun_0")->getComponent<Gun>();
    ASSERT_TRUE(light && gun);
    EXPECT_EQ(light->intensity, 0.0f) << "alight before any shot";
    w.send(engine::InputEvent::keyDown(engine::Key::E));
    for (int i = 0; i < 120 && gun->LastFireTime() == 0.0; ++i) test::runFrames(w.world(), 1);
    ASSERT_GT(gun->LastFireTime(), 0.0) << "the gun never fired";
    test::runFrames(w.world(), 1);
    EXPECT_GT(light->intensity, 1.0f);
    w.send(engine::InputEvent::keyUp(engine::Key::E));
    test::runFrames(w.world(), 15);
    EXPECT_EQ(light->intensity, 0.0f) << "still alight a quarter of a second after the shot";
}

// Each death area of a map, and the way a player walks into it: from this side, this far out.
struct DeathWalk {
    int map;
    const char* area;  ///< the area's object below the map
    float yaw;         ///< the way the player walks (0 = towards -Z)
    float from;        ///< metres before the area's middle
};
const DeathWalk kDeathWalks[] = {
    {0, "Props/Roadworks/DeathArea", 0.0f, 5.0f},            // through the gap of the fallen barrier
    {0, "Canal/CanalEdge/DeathArea", -90.0f, 9.0f},          // through the broken fence, over the edge
    {50, "Floor/WarehouseFloor_Pit/DeathArea", 0.0f, 5.0f},  // past the broken railing
    {3, "Furnace/Industry_SlagPit/DeathArea", 0.0f, 5.0f},   // from the yard, where it has no railing
    {4, "Ground/Winter_Lake/DeathArea", 180.0f, 5.0f},       // over the ice into the hole
    {2, "Pits/PitLobby/DeathArea", 0.0f, 5.0f},              // straight ahead of the start
    {2, "Pits/PitHallMiddle/DeathArea", 90.0f, 5.0f},        // along the hall
    {2, "Pits/PitHallWest/DeathArea", 90.0f, 5.0f},
    {2, "Pits/PitHallEnd/DeathArea", -90.0f, 5.0f},
    {2, "Pits/PitWardWest/DeathArea", 0.0f, 5.0f},    // from between the beds
    {2, "Pits/PitWardEast/DeathArea", 90.0f, 5.0f},   // from the corridor door
    {2, "Pits/PitBigWard/DeathArea", -90.0f, 5.0f},   // from the office door
    {2, "Pits/PitSurgery/DeathArea", 90.0f, 5.0f},    // from the corridor door
    {51, "Floor/Quarry_Sump/DeathArea", 0.0f, 5.0f},  // over the fallen fence into the sump
};

TEST(GameScene, EveryDeathAreaCanBeWalkedIntoAndKills) {
    for (const DeathWalk& walk : kDeathWalks) {
        SCOPED_TRACE(walk.area);
        content_test::MapWorld w(true);
        KeloSave::Init();
        GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{walk.map, 0});
        ASSERT_TRUE(w.world().loadSceneNow("GameScene"));
        test::runFrames(w.world(), 30);
        engine::GameObject* area = LevelManager::Instance().gameObject().findChild(walk.area);
        ASSERT_NE(area, nullptr) << "no death area there";
        auto* trigger = area->getComponent<engine::BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        const engine::Vec3 middle = trigger->worldCenter();
        const float rad = glm::radians(walk.yaw);
        const engine::Vec3 ahead(-std::sin(rad), 0.0f, -std::cos(rad));
        P_Controller& player = P_Controller::Instance();
        engine::Vec3 start = middle - ahead * walk.from;
        start.y = 0.05f;
        player.Character->teleport(start);
        player.Character->setYaw(walk.yaw);
        ASSERT_FALSE(player.IsDeath);
        w.send(engine::InputEvent::keyDown(engine::Key::W));
        for (int i = 0; i < 240 && !player.IsDeath; ++i) test::runFrames(w.world(), 1);
        EXPECT_TRUE(player.IsDeath) << "walked from " << start.x << ", " << start.z << " and lives, at "
                                    << player.transform().position().x << ", "
                                    << player.transform().position().y << ", "
                                    << player.transform().position().z;
        // Killed by the drop, not caught on the way by one of the map's monsters.
        EXPECT_LT(player.transform().position().y, 0.0f) << "died before the drop";
    }
}

// Raised walkways a player must climb to reach what lies on them: walking straight on from the
// foot of the stairs leads up onto the deck.
struct Climb {
    int map;
    engine::Vec3 from;  ///< on the ground before the stairs
    float yaw;          ///< the way up (0 = towards -Z)
    float deck;         ///< the walkway's height
};
const Climb kClimbs[] = {
    {3, {4.0f, 0.05f, 20.0f}, -90.0f, 3.3f},  // the catwalk over the machine line, its west stairs
};

TEST(GameScene, RaisedWalkwaysCanBeClimbed) {
    for (const Climb& climb : kClimbs) {
        SCOPED_TRACE(climb.map);
        content_test::MapWorld w(true);
        KeloSave::Init();
        GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{climb.map, 0});
        ASSERT_TRUE(w.world().loadSceneNow("GameScene"));
        test::runFrames(w.world(), 30);
        P_Controller& player = P_Controller::Instance();
        player.Character->teleport(climb.from);
        player.Character->setYaw(climb.yaw);
        w.send(engine::InputEvent::keyDown(engine::Key::W));
        float highest = -1e9f;
        for (int i = 0; i < 180 && highest < climb.deck - 0.05f; ++i) {
            test::runFrames(w.world(), 1);
            highest = std::max(highest, player.transform().position().y);
        }
        EXPECT_NEAR(highest, climb.deck, 0.1f)
            << "stopped at " << player.transform().position().x << ", " << player.transform().position().y
            << ", " << player.transform().position().z;
        EXPECT_FALSE(player.IsDeath);
    }
}

}  // namespace
