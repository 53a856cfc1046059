// On each Hunter map the player's own gun, the crosshair on one of the map's monsters and the attack
// held down, brings it down in the shots its health asks for, and the kill is counted.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Key.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "game/context/GameContext.h"
#include "game/enemy/Enemy.h"
#include "game/manager/LevelManager.h"
#include "game/player/P_Controller.h"
#include "game/saved/KeloSave.h"
#include "game/ui/UI_Hunter.h"
#include "game/weapon/Gun.h"
#include "tests/content/data/MapWorld.h"

namespace {

struct Hunt {
    int map;
    int shots;          ///< the shots that kill one monster with the map's gun
    engine::Vec3 from;  ///< the start of a clear lane ten metres long towards -Z
};
const Hunt kHunts[] = {
    {50, 3, {8.0f, 0.05f, 14.0f}},
    {51, 2, {10.0f, 0.05f, 0.0f}},
};

TEST(HunterWeapons, TheMapsGunKillsItsMonsterInAFewShots) {
    for (const Hunt& hunt : kHunts) {
        SCOPED_TRACE("map " + std::to_string(hunt.map));
        content_test::MapWorld w(true);
        KeloSave::Init();
        GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{hunt.map, 0});
        ASSERT_TRUE(w.world().loadSceneNow("GameScene"));
        test::runFrames(w.world(), 30);

        LevelManager& level = LevelManager::Instance();
        level.StopAllEnemiesByTime(100.0f);  // the others keep their distance
        test::runFrames(w.world(), 1);
        ASSERT_FALSE(level.Enemies().empty());
        Enemy* target = level.Enemies().front().get();
        ASSERT_NE(target, nullptr);
        Gun* gun = nullptr;
        for (Gun* g : w.world().findObjectsOfType<Gun>())
            if (g->MapId == hunt.map && g->gameObject().activeInHierarchy()) gun = g;
        ASSERT_NE(gun, nullptr) << "the player holds no gun of this map";
        EXPECT_EQ((target->Hp + gun->Damage - 1) / gun->Damage, hunt.shots);

        // The player at one end of the lane, the monster nine metres down it under the crosshair.
        P_Controller& player = P_Controller::Instance();
        player.Character->teleport(hunt.from);
        player.Character->setYaw(0.0f);
        player.Character->setPitch(0.0f);
        auto* agent = target->gameObject().getComponent<engine::NavMeshAgent>();
        ASSERT_NE(agent, nullptr);
        ASSERT_TRUE(agent->warp(engine::Vec3(hunt.from.x, 0.0f, hunt.from.z - 9.0f)));
        test::runFrames(w.world(), 5);

        w.send(engine::InputEvent::keyDown(engine::Key::E));
        // The first shot waits until a whole period of game time has passed since the run began.
        const int allowed = int(std::ceil(60.0 * hunt.shots / gun->FireRate)) + 15;
        int frames = 0;
        while (frames < allowed + 60 && !target->IsDeath()) {
            test::runFrames(w.world(), 1);
            ++frames;
        }
        EXPECT_TRUE(target->IsDeath()) << "still standing with " << target->Hp << " health";
        EXPECT_LE(frames, allowed) << "took " << frames << " frames";
        EXPECT_FALSE(player.IsDeath);
        EXPECT_EQ(UI_Hunter::Instance().TotalEnemy, 1);
    }
}

}  // namespace
