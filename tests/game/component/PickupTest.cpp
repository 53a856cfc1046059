// Energy items, the magnet and death areas, touched by a real player capsule through Bullet
// triggers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "game/component/Energy.h"
#include "game/component/Magnet.h"
#include "game/context/GameContext.h"
#include "game/manager/GameManager.h"
#include "game/manager/LevelManager.h"
#include "game/ui/UI_Energy.h"
#include "kit/pool/PoolUtils.h"
#include "tests/game/support/GameplayWorld.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using gameplay::GameplayWorld;

// A Chase run on level 0 of map 0 (8 items) on the fixture map; the player far from every point.
struct ChaseRun {
    // Declared before the player, whose pointers lead into this world, so the world is built first
    // and destroyed last.
    GameplayWorld g;
    gameplay::Player player;
    ChaseRun() {
        // Set before the map is spawned, so that the level manager comes up with map 0 and level 0
        // already chosen.
        GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{0, 0});
        g.loadArena();
        g.spawn(gameplay::readFixture("chase_map.json"), "chase_map.json");
        player = g.addPlayer({0, 0, 18});
        g.seconds(0.2);
        player.character->teleport({0, 0, 18});  // the level manager put it at the start
        g.frames(2);
    }
    // The pointers stay usable after a pickup, because a collected item is switched off and not
    // destroyed.
    std::vector<GameObject*> items() {
        std::vector<GameObject*> out;
        for (const auto& i : LevelManager::Instance().EnergyList()) out.push_back(i.get());
        return out;
    }
    // Stands the player's capsule on the item, feet below its centre.
    void touch(GameObject& item) {
        const Vec3 p = item.transform().position();
        player.character->teleport({p.x, 0, p.z});
        // Triggers are reported by physics steps, so the touch counts once frames have run and not
        // at the teleport itself.
        g.frames(3);
    }
};

// Walks the whole hierarchy with its own stack, starting from the roots, and promises no order. It
// goes below inactive objects too, but an object counts only when it and its parents are active,
// which leaves out effects waiting in the pool.
std::vector<GameObject*> activeNamed(engine::World& w, const std::string& name) {
    std::vector<GameObject*> out;
    std::vector<GameObject*> stack(w.roots().begin(), w.roots().end());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o->name() == name && o->activeInHierarchy()) out.push_back(o);
        for (GameObject* c : o->children()) stack.push_back(c);
    }
    return out;
}

class PickupTest : public ::testing::Test {
protected:
    // The owner is a global that would outlive the test's world. TearDown runs even when an ASSERT
    // ends the test early, so the next test does not start on this one's level.
    void TearDown() override { GameContext::CurrentMapOwner.reset(); }
};

TEST_F(PickupTest, AnItemIsHiddenUntilShownThenCollectedOnceWithItsEffect) {
    ChaseRun run;
    std::vector<GameObject*> items = run.items();
    ASSERT_EQ(items.size(), 8u);
    GameObject& item = *items.front();
    const Vec3 at = item.transform().position();

    run.touch(item);
    EXPECT_EQ(UI_Energy::Instance().NumberEnergy, 0) << "a hidden item cannot be touched";
    // Back to the far spot before the items are shown, so that the next touch is a fresh entry
    // into the trigger.
    run.player.character->teleport({0, 0, 18});
    run.g.frames(2);

    LevelManager::Instance().StartShowEnergy();
    for (GameObject* i : items) EXPECT_TRUE(i->activeSelf());
    run.touch(item);
    EXPECT_EQ(UI_Energy::Instance().NumberEnergy, 1);
    EXPECT_FALSE(item.activeSelf()) << "switched off, not destroyed";
    const std::vector<GameObject*> effects = activeNamed(run.g.world(), "Effect_Claim");
    // One effect after three frames on the item means that it was claimed once, not once per
    // frame.
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_LT(glm::distance(effects.front()->transform().position(), at), 0.01f);

    // Stepping off and on again changes nothing.
    run.player.character->teleport({0, 0, 18});
    run.g.frames(2);
    run.touch(item);
    EXPECT_EQ(UI_Energy::Instance().NumberEnergy, 1);

    run.g.seconds(2.1);
    EXPECT_TRUE(activeNamed(run.g.world(), "Effect_Claim").empty()) << "back in the pool after 2 s";
}

TEST_F(PickupTest, CollectingTheLastItemWinsAndStillClaimsIt) {
    ChaseRun run;
    LevelManager::Instance().StartShowEnergy();
    std::vector<GameObject*> items = run.items();
    for (size_t i = 0; i < items.size(); ++i) {
        // Checked before each touch, so a win with seven items or fewer would be caught here; the
        // eighth touch has to bring it.
        EXPECT_FALSE(GameManager::Instance().IsEndGame) << "before item " << i;
        run.touch(*items[i]);
    }
    EXPECT_EQ(UI_Energy::Instance().NumberEnergy, 8);
    EXPECT_TRUE(GameManager::Instance().IsEndGame);
    EXPECT_FALSE(items.back()->activeSelf());
}

TEST_F(PickupTest, TheMagnetPullsItemsWithinItsRadiusToThePlayerAtTheirFlyingSpeed) {
    struct Case {
        const char* name;
        bool magnetOn;
        float itemDistance;  // from the player, beside it
        bool collected;
    };
    const std::vector<Case> cases = {
        {"magnet off: items never move", false, 4.0f, false},
        {"magnet on, item within the radius", true, 4.0f, true},
        {"magnet on, item beyond the radius", true, 9.0f, false},
    };
    for (const Case& c : cases) {
        // A fresh run for each case, since the checks count energy from 0 and a magnet left on
        // would spoil the next case.
        ChaseRun run;
        LevelManager::Instance().StartShowEnergy();
        GameObject& item = *run.items().front();
        // The player stands at x 0, z 18, so x alone sets the distance to the side. The height of
        // 0.9 changes little: an item 4 away is about 4.1 from the player's feet.
        const Vec3 start{c.itemDistance, 0.9f, 18};
        item.transform().setPosition(start);
        run.g.frames(1);
        if (c.magnetOn) run.player.magnet->ActiveMagnet();
        float longestStep = 0.0f;
        Vec3 last = item.transform().position();
        // Ends early when the item is collected; otherwise it gets 120 frames, which is two
        // seconds at 60 a second.
        for (int i = 0; i < 120 && item.activeSelf(); ++i) {
            run.g.frames(1);
            longestStep = std::max(longestStep, glm::distance(item.transform().position(), last));
            last = item.transform().position();
        }
        EXPECT_EQ(!item.activeSelf(), c.collected) << c.name;
        EXPECT_EQ(UI_Energy::Instance().NumberEnergy, c.collected ? 1 : 0) << c.name;
        // At 15 units a second, a frame of 1/60 s moves an item 0.25 at most, and the small extra
        // is for rounding. An item that jumped straight to the player would show a step of several
        // units and fail.
        EXPECT_LE(longestStep, 15.0f / 60.0f + 1e-4f) << c.name;
        if (!c.collected) {
            EXPECT_LT(glm::distance(last, start), 1e-4f) << c.name;
        }
        // The flag is still set on a collected item, so it tells an item the magnet caught from
        // one it left alone.
        EXPECT_EQ(item.getComponent<Magnet>()->IsMagnet, c.collected) << c.name;
    }
}

TEST_F(PickupTest, APooledEffectPlaysEachTimeThePoolHandsItOut) {
    GameplayWorld g;
    g.loadArena();
    g.frames(1);
    // The first number is w, as in glm, so this is no rotation.
    const engine::Quat still(1, 0, 0, 0);
    engine::Transform* first = Brasko::PoolUtils::Spawn("Effect_Claim", {1, 1, 1}, still);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->gameObject().getComponent<engine::ParticleSystem>()->isPlaying());
    Brasko::PoolUtils::Despawn(first);
    g.frames(1);
    engine::Transform* again = Brasko::PoolUtils::Spawn("Effect_Claim", {2, 1, 2}, still);
    // If the pool made a second instance, the check below would pass on a new effect and say
    // nothing about one that is used again.
    ASSERT_EQ(again, first) << "the pool hands the same instance out again";
    EXPECT_TRUE(again->gameObject().getComponent<engine::ParticleSystem>()->isPlaying());
}

TEST_F(PickupTest, ADeathAreaKillsThePlayerAndNothingElse) {
    struct Case {
        const char* name;
        const char* tag;
        bool kills;
    };
    const std::vector<Case> cases = {{"the player", "Player", true}, {"a monster", "Enemy", false}};
    for (const Case& c : cases) {
        GameplayWorld g;
        GameContext::CurrentMapOwner = std::make_shared<MapOwner>(MapOwner{0, 99});
        g.loadArena();
        // The trigger covers 8.5 to 11.5 in x and z, and heights 0 to 1. The start at -10, -10 is
        // well outside, and the teleport below puts the feet on the floor at its centre.
        g.spawn(nlohmann::json::parse(R"({"name": "Pit", "position": [10, 0.5, 10],
            "components": [{"type": "BoxCollider", "isTrigger": true, "size": [3, 1, 3]}, {"type": "AreaDeath"}]})"));
        gameplay::Player player = g.addPlayer({-10, 0, -10});
        // The monster case is this same capsule with another tag, so the tag alone decides who
        // dies.
        player.object->setTag(c.tag);
        g.frames(2);
        EXPECT_FALSE(player.controller->IsDeath) << c.name;
        player.character->teleport({10, 0, 10});
        g.frames(3);
        EXPECT_EQ(player.controller->IsDeath, c.kills) << c.name;
    }
}

}  // namespace
