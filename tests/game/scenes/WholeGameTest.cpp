// The whole game on a fresh install, as a player goes through it: the splash, the menu, a run of
// the first map won, a run lost and revived once, free diamonds, a map bought with what was
// earned, and the next launch remembering all of it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/input/Key.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "game/enemy/Enemy.h"
#include "game/manager/LevelManager.h"
#include "game/player/P_Controller.h"
#include "tests/game/support/FlowWorld.h"

namespace {

const std::string kCity = "MenuUi/PopupMap/Slot_0";
const std::string kMaze = "MenuUi/PopupMap/Slot_1";

class WholeGame : public ::testing::Test {
protected:
    flow::FlowWorld w;

    void toMenu() {
        w.load(Constants::SplashScene);
        ASSERT_GE(w.timeUntilScene(Constants::MenuScene, 15.0), 0.0) << "the splash never ended";
        w.run(0.5);
    }
    void startCity() {
        w.tap(kCity);
        ASSERT_GE(w.timeUntilScene(Constants::GameScene, 5.0), 0.0) << "the run never began";
        w.run(0.5);
    }
    /// The first hit on a calm monster: the clock starts and the items come out.
    void provoke() {
        Enemy* monster = LevelManager::Instance().Enemies().front().get();
        ASSERT_NE(monster, nullptr);
        monster->TakeDamage(1);
        w.run(0.1);
    }
    /// The shield bought with an ad from the run's booster button.
    void buyShield() {
        w.tap("HudButtons/HudButtonsPanel/Boosters/ButtonProtect");
        ASSERT_GE(w.runUntil([&] { return w.shown("Player/Shield"); }, 5.0), 0.0) << "no shield after the ad";
    }
    /// A Chase run won: every item that came out walked into (by being put on it).
    void collectEverything() {
        P_Controller& player = P_Controller::Instance();
        for (const auto& item : LevelManager::Instance().EnergyList()) {
            if (!item || !item->activeInHierarchy()) continue;
            engine::Vec3 at = item->transform().position();
            at.y -= 0.9f;  // the feet below the item at hand height
            player.Character->teleport(at);
            w.run(0.3);
        }
    }
    int alive() const {
        int n = 0;
        for (const auto& ref : LevelManager::Instance().Enemies())
            if (ref && !ref->IsDeath()) ++n;
        return n;
    }
    /// A Hunter run won: the player turns to the nearest monster and holds the attack key until
    /// it falls, keeping the shield up, until none is left. A monster in the line of fire takes
    /// the shots meant for the one behind it; the run is won only with the last.
    void shootEveryMonster() {
        auto* character = P_Controller::Instance().Character.get();
        ASSERT_NE(character, nullptr);
        const int monsters = alive();
        ASSERT_GT(monsters, 0);
        for (int round = 0; alive() > 0 && round < 2 * monsters; ++round) {
            // The nearest one: they come for the player, and the nearest is in the open first.
            Enemy* target = nullptr;
            float nearest = 1e9f;
            for (const auto& ref : LevelManager::Instance().Enemies()) {
                if (!ref || ref->IsDeath()) continue;
                const float d = glm::distance(ref->transform().position(), character->transform().position());
                if (d < nearest) {
                    nearest = d;
                    target = ref.get();
                }
            }
            const engine::Ref<Enemy> aimed(target);
            const int before = alive();
            w.play("f0 key E down");
            const double took = w.runUntil(
                [&] {
                    if (!aimed || aimed->IsDeath()) return true;
                    // The crosshair on its chest, as a player keeps it.
                    const engine::Vec3 eye = character->transform().position() + engine::Vec3(0, 1.6f, 0);
                    const engine::Vec3 d = aimed->transform().position() + engine::Vec3(0, 1.3f, 0) - eye;
                    character->setYaw(glm::degrees(std::atan2(-d.x, -d.z)));
                    character->setPitch(glm::degrees(std::atan2(d.y, glm::length(engine::Vec2(d.x, d.z)))));
                    if (!w.shown("Player/Shield")) P_Controller::Instance().BoosterProtect();
                    return false;
                },
                20.0);
            w.play("f0 key E up");
            w.run(0.1);
            ASSERT_GE(took, 0.0) << "a monster would not fall";
            EXPECT_LT(alive(), before);
            if (alive() > 0) {
                EXPECT_FALSE(w.shown("PopupWin/Panel")) << "won with " << alive() << " monsters left";
            }
        }
        EXPECT_EQ(alive(), 0);
    }
    /// The win popup, its diamond, and the way back to the menu.
    void winAndGoHome(int moneyBefore) {
        ASSERT_GE(w.runUntil([&] { return w.shown("PopupWin/Panel"); }, 3.0), 0.0) << "no win";
        EXPECT_EQ(w.money(), moneyBefore + 1) << "the win pays a diamond";
        w.run(3.0);  // the way on shows after a moment
        w.tap("PopupWin/Panel/ButtonNext");
        ASSERT_GE(w.timeUntilScene(Constants::MenuScene, 3.0), 0.0);
        w.run(0.5);
    }
    std::string slot(const std::string& s) const {
        engine::GameObject* lock = w.object(s + "/Lock");
        return w.text(s + "/Title") + " " +
               (lock && lock->activeSelf() ? "locked " + w.text(s + "/Lock/Price/Text")
                                           : w.text(s + "/Difficulty"));
    }
};

TEST_F(WholeGame, WinLoseEarnSpendAndTheNextLaunchRemembers) {
    toMenu();
    EXPECT_EQ(slot(kCity), "CITY Difficulty :0/10");
    EXPECT_EQ(slot(kMaze), "MAZE locked 0/5");

    // A run won: a monster provoked, the shield bought with an ad, every item picked up.
    startCity();
    provoke();
    buyShield();
    collectEverything();
    winAndGoHome(0);
    EXPECT_EQ(w.text("MenuUi/PanelDiamond/Value"), "1");
    EXPECT_EQ(slot(kCity), "CITY Difficulty :1/10") << "the next level is open";

    // A run lost: caught, revived once for an ad (a diamond more), caught again, played again,
    // then left for the menu from the pause popup.
    startCity();
    provoke();
    ASSERT_GE(w.runUntil([&] { return w.shown("PopupLose/Panel"); }, 30.0), 0.0) << "never caught";
    w.run(0.5);
    w.tap("PopupLose/Panel/ButtonRevive");
    ASSERT_GE(w.runUntil([&] { return !w.shown("PopupLose/Panel"); }, 5.0), 0.0) << "no revival";
    EXPECT_FALSE(P_Controller::Instance().IsDeath);
    EXPECT_EQ(w.money(), 2);
    // Revived, the player runs off while the monsters stand still; they come again after.
    w.play("f0 key W down\nf150 key W up\n");
    ASSERT_GE(w.runUntil([&] { return w.shown("PopupLose/Panel"); }, 40.0), 0.0) << "never caught again";
    w.run(3.0);
    w.tap("PopupLose/Panel/ButtonReplay");
    ASSERT_GE(w.timeUntilScene(Constants::LoadingScene, 3.0), 0.0);
    ASSERT_GE(w.timeUntilScene(Constants::GameScene, 5.0), 0.0);
    w.run(0.5);
    w.play("f0 key Escape tap");
    w.run(0.5);
    ASSERT_TRUE(w.shown("PopupPause/Panel"));
    w.tap("PopupPause/Panel/Row/ButtonHome");
    ASSERT_GE(w.timeUntilScene(Constants::MenuScene, 3.0), 0.0);
    w.run(0.5);
    EXPECT_EQ(slot(kCity), "CITY Difficulty :1/10") << "a loss keeps the level";

    // Free diamonds for an ad, then the maze bought with the five.
    w.tap("MenuUi/PanelDiamond/ButtonAdd");
    w.run(0.5);
    w.tap("PopupReward/Panel/ButtonOffer");
    ASSERT_GE(w.runUntil([&] { return w.money() == 5; }, 5.0), 0.0) << "the free diamonds never came";
    w.run(1.0);  // the popup closes by itself, its backdrop last
    EXPECT_FALSE(w.shown("PopupReward/Fade"));
    EXPECT_EQ(slot(kMaze), "MAZE locked 5/5");
    w.tap(kMaze);
    w.run(0.5);
    w.tap("PopupConfirm/Panel/ButtonYes");
    w.run(0.5);
    EXPECT_EQ(w.money(), 0);
    EXPECT_EQ(slot(kMaze), "MAZE Difficulty :0/10");

    // The next launch finds it all.
    w.make();
    toMenu();
    EXPECT_EQ(w.text("MenuUi/PanelDiamond/Value"), "0");
    EXPECT_EQ(slot(kCity), "CITY Difficulty :1/10");
    EXPECT_EQ(slot(kMaze), "MAZE Difficulty :0/10");
    EXPECT_EQ(slot("MenuUi/PopupMap/Slot_2"), "DEATH ROOM locked 0/10");
}

// A Hunter map bought and hunted down with its gun, aimed and fired through the keys.
TEST_F(WholeGame, AHunterMapIsBoughtAndEveryMonsterShot) {
    toMenu();
    w.setMoney(8);
    w.tap("MenuUi/ButtonHunter");
    w.run(0.5);
    w.tap("PopupHunter/Panel/Slots/Slot_0");
    w.run(0.5);
    w.tap("PopupConfirm/Panel/ButtonYes");
    w.run(1.0);
    EXPECT_EQ(w.money(), 0);
    w.tap("PopupHunter/Panel/Slots/Slot_0");
    ASSERT_GE(w.timeUntilScene(Constants::GameScene, 5.0), 0.0) << "the hunt never began";
    w.run(0.5);

    buyShield();
    shootEveryMonster();
    winAndGoHome(0);
    w.tap("MenuUi/ButtonHunter");
    w.run(0.5);
    EXPECT_EQ(slot("PopupHunter/Panel/Slots/Slot_0"), "HUNT DOWN XCP-096 Difficulty :1/10");
}

// Every map of the menu that the build holds: bought with exactly its price, played at its first
// level and won, and its next level open afterwards.
class EveryMap : public WholeGame, public ::testing::WithParamInterface<MapConfig> {};

TEST_P(EveryMap, CanBeBoughtPlayedAndWon) {
    const MapConfig& map = GetParam();
    const bool chase = map.MapType == GameEnum::MapType::Chase;
    int index = 0;
    for (const MapConfig& c : MapModels::DataList()) {
        if (c.Id == map.Id) break;
        if (c.MapType == map.MapType) ++index;
    }
    const std::string slotPath =
        (chase ? "MenuUi/PopupMap/Slot_" : "PopupHunter/Panel/Slots/Slot_") + std::to_string(index);
    toMenu();
    w.setMoney(map.Diamond);
    auto openList = [&] {
        if (chase) return;
        w.tap("MenuUi/ButtonHunter");
        w.run(0.5);
    };
    openList();
    if (map.Diamond > 0) {
        w.tap(slotPath);
        w.run(0.5);
        w.tap("PopupConfirm/Panel/ButtonYes");
        w.run(1.0);
        EXPECT_EQ(w.money(), 0) << "the price is paid";
    }
    EXPECT_EQ(slot(slotPath), map.Title + " Difficulty :0/10");
    w.tap(slotPath);
    ASSERT_GE(w.timeUntilScene(Constants::GameScene, 5.0), 0.0) << "the run never began";
    w.run(0.5);
    ASSERT_EQ(LevelManager::Instance().gameObject().name(), "Map_" + std::to_string(map.Id));
    buyShield();
    if (chase) {
        provoke();
        collectEverything();
    } else {
        shootEveryMonster();
    }
    winAndGoHome(0);
    openList();
    EXPECT_EQ(slot(slotPath), map.Title + " Difficulty :1/10");
}

std::vector<MapConfig> builtMaps() {
    std::vector<MapConfig> maps;
    for (const MapConfig& c : MapModels::DataList())
        if (std::filesystem::exists(test::resourceDir() / ("Map_" + std::to_string(c.Id) + ".json")))
            maps.push_back(c);
    return maps;
}

INSTANTIATE_TEST_SUITE_P(Catalogue, EveryMap, ::testing::ValuesIn(builtMaps()),
                         [](const auto& info) { return "Map_" + std::to_string(info.param.Id); });

}  // namespace
