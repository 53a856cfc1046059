// Every map's monsters reach the speed its difficulty level gives them within a second of setting
// off on a straight, so a slow start never undoes the level's speed.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "game/enemy/Enemy.h"
#include "game/saved/MapModels.h"
#include "tests/content/data/MapWorld.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The object templates a map places that hold a monster.
std::set<std::string> monsterTemplates(const content_test::Map& map) {
    std::ifstream in(test::resourceDir() / (std::string(map.name) + ".json"));
    // Parsing without exceptions turns a missing or broken file into a discarded value, which is
    // not an object; the set then stays empty and the count at the end of the test fails for that
    // map.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    // A set, so a monster the map places three times is tested once.
    std::set<std::string> found;
    // The lambda receives itself as its first argument, because it cannot call itself by name
    // while its type is still being deduced.
    auto walk = [&](auto&& self, const nlohmann::json& o) -> void {
        if (!o.is_object()) return;
        if (auto t = o.find("template"); t != o.end() && t->is_string()) {
            const std::string path = t->get<std::string>();
            // A search limited to position 0 is a starts-with test: the path must begin with the
            // enemy folder, not merely contain it.
            if (path.rfind("templates/enemy/", 0) == 0) found.insert(path);
        }
        // Children are visited whether or not the object itself came from a template, so monsters
        // grouped under plain parents are found too.
        if (auto c = o.find("children"); c != o.end() && c->is_array())
            for (const nlohmann::json& child : *c) self(self, child);
    };
    walk(walk, doc);
    return found;
}

TEST(MonsterSpeed, EveryMonsterReachesItsLevelsSpeedWithinASecondOnAStraight) {
    for (const content_test::Map& map : content_test::kMaps) {
        const MapConfig* config = MapModels::GetConfig(map.id);
        ASSERT_NE(config, nullptr) << map.name;
        const std::set<std::string> templates = monsterTemplates(map);
        // Counts pairs of monster and level, not monsters: two templates on a map with ten levels
        // give 20.
        int monsters = 0;
        for (const std::string& path : templates) {
            for (const MapPlay& play : config->MapPlays) {
                SCOPED_TRACE(std::string(map.name) + " " + path + " level " + std::to_string(play.PlayId));
                // Each level starts in a new world, so no speed, position or mesh carries over
                // from the level before.
                content_test::MapWorld w;
                engine::World& world = w.world();
                // A flat road 200 m long.
                engine::GameObject* ground = world.createObject("Ground", nullptr, false);
                auto* box = world.createObject("Road", ground)->addComponent<engine::BoxCollider>();
                box->transform().setPosition({0, -0.5f, 0});
                // With its centre at -0.5 and a height of 1, the road's top lies at y = 0, where
                // the monster is put. It runs from x = -110 to 110, leaving 10 m beyond both the
                // start at -100 and the goal at 100.
                box->size = {220, 1, 12};
                box->navigation = engine::NavRole::Walkable;
                ground->addComponent<engine::NavMeshSurface>();
                // The ground is switched on only after the road's collider and the surface are
                // both in place, so the surface never starts with a half-built road.
                ground->setActive(true);
                auto made = world.instantiate(path);
                ASSERT_TRUE(made) << made.error();
                Enemy* enemy = made.value()->getComponent<Enemy>();
                // Leaves the loop over the levels and goes on to the next template, since this one
                // would lack an Enemy at every level.
                if (!enemy) break;  // a sound that goes with a monster, not one
                ++monsters;
                made.value()->transform().setPosition({-100, 0, 0});
                // The monster is moved first and then given two frames, so the mesh check below
                // speaks of its place on the road.
                test::runFrames(world, 2);
                auto* agent = made.value()->getComponent<engine::NavMeshAgent>();
                ASSERT_NE(agent, nullptr);
                ASSERT_TRUE(agent->isOnNavMesh());
                enemy->SetSpeed(play.SpeedXcp);
                enemy->setEnabled(false);  // this test gives the destination, not its wandering

                // A negative value means the speed has not been reached yet; it also ends the loop
                // as soon as a time is stored.
                double reached = -1.0;
                // The loop runs for 1.5 s, longer than the limit, so a slow monster is told from a
                // stuck one: one that needs 1.2 s fails with its time, while one that needs more
                // is reported as never getting there.
                for (int f = 1; f <= 90 && reached < 0.0; ++f) {
                    agent->setDestination({100, 0, 0});
                    world.frame(kFrame);
                    const engine::Vec3 v = agent->velocity();
                    // Only speed along the ground counts, and 99 percent is enough: for a level
                    // speed of 5 the mark is 4.95, so an approach that only creeps up to the full
                    // value still registers.
                    if (glm::length(engine::Vec2(v.x, v.z)) >= 0.99f * play.SpeedXcp) reached = f * kFrame;
                }
                EXPECT_GE(reached, 0.0) << "never reaches " << play.SpeedXcp;
                EXPECT_LE(reached, 1.0) << "reaches " << play.SpeedXcp << " only after " << reached << " s";
            }
        }
        EXPECT_GT(monsters, 0) << map.name << " places no monster from a template";
    }
}

}  // namespace
