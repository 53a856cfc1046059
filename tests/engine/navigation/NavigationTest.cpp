// Navigation through scene data and components: mesh surfaces, agents, nearest points, dumps.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/Navigation.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "tests/support/TestSupport.h"

namespace engine {
namespace {

// Frame length handed to world.frame; 60 of these make one second of game time at time scale 1.
constexpr double kFrame = 1.0 / 60.0;

// Heads for its target every frame, as a chasing monster does.
class Chaser : public Component {
public:
    // Must sit on an object that also carries a NavMeshAgent, because update uses the result of
    // getComponent without a check. With no target it sets nothing, so the agent keeps whatever
    // destination it last had.
    NR_COMPONENT(Chaser);
    Ref<GameObject> target;
    void update() override {
        if (GameObject* t = target.get())
            gameObject().getComponent<NavMeshAgent>()->setDestination(t->transform().position());
    }
    static void Register(TypeRegistry& r) { r.add<Chaser>().field("target", &Chaser::target); }
};

// Writes each trigger hook with the other object's name, in order.
class TriggerLog : public Component {
public:
    NR_COMPONENT(TriggerLog);
    // Grows by one entry per hook call in the order the calls come, so a long overlap leaves many
    // "stay" entries in a row.
    std::vector<std::pair<std::string, std::string>> hooks;  // (other object, hook)
    void onTriggerEnter(Collider& c) override { hooks.emplace_back(c.gameObject().name(), "enter"); }
    void onTriggerStay(Collider& c) override { hooks.emplace_back(c.gameObject().name(), "stay"); }
    void onTriggerExit(Collider& c) override { hooks.emplace_back(c.gameObject().name(), "exit"); }
    static void Register(TypeRegistry& r) { r.add<TriggerLog>(); }
};

// Runs for every Game, so the same types are added to the one global registry again and again.
// Chaser and TriggerLog exist only in these tests, so no engine function registers them.
void registerAll() {
    TypeRegistry& r = TypeRegistry::global();
    registerPhysicsComponents(r);
    registerNavigationComponents(r);
    Chaser::Register(r);
    TriggerLog::Register(r);
}

// A world with physics and navigation plus helpers to fill it. The constructor registers the types
// before any test can load a scene that names them; the root decides where scenes are read from.
struct Game {
    World world;
    explicit Game(std::filesystem::path root = test::dataDir()) : world(options(std::move(root))) {
        registerAll();
        world.addSubsystem(std::make_unique<PhysicsSystem>());
        world.addSubsystem(std::make_unique<NavigationSystem>());
    }
    // Static because it is called while the world member is still being constructed.
    static WorldOptions options(std::filesystem::path root) {
        WorldOptions o;
        o.resourceRoot = std::move(root);
        return o;
    }
    // The position is the middle of the box and the size is its full extent: the floor of map(),
    // centred at y = -0.5 and 1 high, has its top at y = 0. The role is set after the component is
    // added, so callers that need it in force from the start build under an inactive parent.
    GameObject* box(const char* name, const Vec3& at, const Vec3& size, NavRole role,
                    GameObject* parent = nullptr) {
        GameObject* o = world.createObject(name, parent);
        o->transform().setPosition(at);
        auto* b = o->addComponent<BoxCollider>();
        b->size = size;
        b->navigation = role;
        return o;
    }
    // A 20 x 20 map with a wall across it, under a surface.
    GameObject* map() {
        // Created inactive so that the boxes and the surface are all in place before
        // setActive(true) brings them to life together.
        GameObject* m = world.createObject("Map", nullptr, false);
        box("Floor", {0, -0.5f, 0}, {20, 1, 20}, NavRole::Walkable, m);
        // Spans x from -6 to 6 and is 0.5 thick, which leaves a gap 4 wide at each end of the
        // floor. A route between the two halves has to go through one of them.
        box("Wall", {0, 1.5f, 0}, {12, 3, 0.5f}, NavRole::Obstacle, m);
        m->addComponent<NavMeshSurface>();
        m->setActive(true);
        return m;
    }
    NavMeshAgent* agent(const char* name, const Vec3& at) {
        GameObject* o = world.createObject(name);
        o->transform().setPosition(at);
        return o->addComponent<NavMeshAgent>();
    }
    // Rounds to the nearest whole frame, since the division can land just under an integer and a
    // plain cast would then drop a frame: 0.5 s gives 30 frames.
    void run(double seconds) {
        for (int i = 0; i < int(std::lround(seconds / kFrame)); ++i) world.frame(kFrame);
    }
};

// Leaves height out, so a small difference between the mesh's height and the floor's does not
// count as distance.
float flatDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// Plays a whole scene from the data folder: 90 frames of walking and 510 of standing, 10 s in all,
// while the monsters close in.
TEST(ChaseArena, ThreeAgentsReachThePlayerAndTheGateSeesThePlayerPass) {
    Game g;
    ASSERT_TRUE(g.world.loadSceneNow("ChaseArena"));
    GameObject* player = g.world.find("Player");
    ASSERT_TRUE(player);
    auto* fps = player->getComponent<FirstPersonCharacter>();
    // The player walks east through the gate for 1.5 s, then stands.
    CharacterInput walk;
    walk.move = {1, 0};
    // With yaw 0 the sideways axis of the input points along world +X, which is the way to the
    // gate.
    fps->setYaw(0);
    int frame = 0;
    for (; frame < 90; ++frame) {
        fps->setInput(walk);
        g.world.frame(kFrame);
    }
    // The last input stays in force until it is replaced, so without this the player would walk on
    // past x = 6.
    fps->setInput({});
    for (; frame < 600; ++frame) g.world.frame(kFrame);
    EXPECT_NEAR(g.world.time().time, 10.0, 1e-6);

    const Vec3 p = player->transform().position();
    // 1.5 s at 4 units per second is 6 units.
    EXPECT_NEAR(p.x, 6.0f, 0.1f);
    for (const char* name : {"Monster1", "Monster2", "Monster3"}) {
        GameObject* m = g.world.find(name);
        ASSERT_TRUE(m) << name;
        EXPECT_LT(flatDistance(m->transform().position(), p), 2.0f) << name;
        EXPECT_LT(m->getComponent<NavMeshAgent>()->remainingDistance(), 1.5f) << name;
    }

    // The gate heard the player enter once, stay on each step inside, and leave once.
    auto* log = g.world.find("Map/Gate")->getComponent<TriggerLog>();
    // Runs of the same hook fold into one entry, so enter, stay, stay, exit becomes enter, stay,
    // exit. Folding would also hide a doubled enter or exit, which is why the plain counts are
    // checked as well. Other objects' hooks are left out.
    std::vector<std::string> seen;
    for (const auto& [other, hook] : log->hooks)
        if (other == "Player" && (seen.empty() || seen.back() != hook)) seen.push_back(hook);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "stay", "exit"}));
    std::map<std::string, int> counts;
    for (const auto& [other, hook] : log->hooks)
        if (other == "Player") ++counts[hook];
    // Indexing the map gives 0 for a hook that was not heard, so a missing one fails the
    // comparison.
    EXPECT_EQ(counts["enter"], 1);
    EXPECT_EQ(counts["exit"], 1);
    // The gate (1 wide) and the capsule (0.8 across) overlap over about 1.9 units, with Bullet's
    // contact margins: at 4 units per second and 50 steps per second, about 24 steps.
    EXPECT_NEAR(counts["stay"], 24, 3);
}

TEST(NavigationComponents, SamplePositionOnTheMapMesh) {
    Game g;
    GameObject* map = g.map();
    // Neither triggers, agents nor moving bodies shape the mesh, whatever they are marked.
    GameObject* trig = g.box("RaisedTrigger", {5, 0.5f, 5}, {2, 1, 2}, NavRole::Walkable, map);
    trig->getComponent<BoxCollider>()->isTrigger = true;
    GameObject* crate = g.box("Crate", {-5, 0.5f, 5}, {2, 1, 2}, NavRole::Walkable, map);
    crate->addComponent<Rigidbody>();
    GameObject* a = g.box("AgentBox", {5, 0.5f, -5}, {2, 1, 2}, NavRole::Walkable, map);
    a->addComponent<NavMeshAgent>();

    struct Case {
        const char* name;
        Vec3 point;
        float distance;
        // Bit n lets in area n, so 1 means area 0 alone and 1u << 3 means area 3, which none of
        // these boxes is given.
        std::uint32_t mask;
        bool found;
    };
    const std::vector<Case> cases = {
        {"on the floor", {-5, 0.5f, -5}, 1, 1, true},
        {"inside the wall, near its side", {0, 1, 0.2f}, 1.5f, 1, true},
        {"inside the wall, too far", {0, 1, 0.0f}, 0.3f, 1, false},
        {"top of a walkable trigger", {5, 1.0f, 5}, 0.5f, 1, false},
        {"top of a moving crate", {-5, 1.0f, 5}, 0.5f, 1, false},
        {"top of an agent's box", {5, 1.0f, -5}, 0.5f, 1, false},
        {"off the map", {30, 0, 30}, 3, 1, false},
        {"an area nothing has", {-5, 0.5f, -5}, 1, 1u << 3, false},
    };
    for (const Case& c : cases) {
        const NavMeshHit hit = Navigation::samplePosition(c.point, c.distance, c.mask);
        EXPECT_EQ(hit.hit, c.found) << c.name;
        // The distance is compared only on a hit; a miss has no point to measure to.
        if (hit.hit) {
            EXPECT_LE(hit.distance, c.distance) << c.name;
        }
    }
}

TEST(NavigationComponents, AgentsStandStillWhileTimeIsStoppedOrTheyAreStopped) {
    Game g;
    g.map();
    NavMeshAgent* a = g.agent("Runner", {-8, 0, -8});
    // One frame first, so that the agent is on the mesh by the time it is given a destination.
    g.world.frame(kFrame);
    ASSERT_TRUE(a->setDestination({8, 0, 8}));
    // Before the path is found the distance left is the straight one, never 0.
    EXPECT_TRUE(a->pathPending());
    // The straight line is 16 times the square root of 2, about 22.6. A distance of 0 here would
    // look like arrival to code that polls it right after setDestination.
    EXPECT_NEAR(a->remainingDistance(), glm::distance(Vec3(-8, 0, -8), Vec3(8, 0, 8)), 0.3f);
    g.run(2.0);
    // Our own writes to the transform never count as moves from outside: it got up to speed.
    EXPECT_NEAR(glm::length(a->velocity()), a->speed, 0.3f);

    struct Case {
        const char* name;
        std::function<void()> pause;
        std::function<void()> resume;
    };
    // Both cases run in turn on the same agent, so the second starts wherever the first left it
    // after its resume, and the destination has to stay far enough away for both.
    const std::vector<Case> cases = {
        {"time scale 0", [&] { g.world.setTimeScale(0); }, [&] { g.world.setTimeScale(1); }},
        {"stopped", [&] { a->setStopped(true); }, [&] { a->setStopped(false); }},
    };
    for (const Case& c : cases) {
        c.pause();
        const Vec3 held = a->transform().position();
        // Counts frames, not game time, because at time scale 0 the world still runs frames while
        // its clock stands still.
        for (int i = 0; i < 60; ++i) {
            // Sets the same destination every frame, as a chaser would, to show that a fresh order
            // does not set a held agent moving.
            a->setDestination({8, 0, 8});
            g.world.frame(kFrame);
        }
        EXPECT_LT(glm::distance(a->transform().position(), held), 0.02f) << c.name;
        // A held agent must still report the way left, so that standing still is not taken for
        // having arrived.
        EXPECT_GT(a->remainingDistance(), 1.0f) << c.name;
        c.resume();
        g.run(0.5);
        EXPECT_GT(glm::distance(a->transform().position(), held), 0.5f) << c.name;
    }
    g.run(10.0);
    EXPECT_LT(a->remainingDistance(), 0.3f);
    EXPECT_LT(flatDistance(a->transform().position(), {8, 0, 8}), 0.3f);
}

TEST(NavigationComponents, AnAgentMovedFromOutsideGoesOnFromThere) {
    Game g;
    g.map();
    NavMeshAgent* a = g.agent("Runner", {-8, 0, -8});
    g.world.frame(kFrame);
    // Runs straight north at x = -8, past the west end of the wall, so the path from the start
    // needs no detour.
    a->setDestination({-8, 0, 8});
    g.run(0.5);
    a->transform().setPosition({8, 0, -8});
    g.world.frame(kFrame);
    // One frame after the move the agent is still at the new place, so it was not pulled back to
    // its old spot on the mesh.
    EXPECT_LT(flatDistance(a->transform().position(), {8, 0, -8}), 0.2f);
    // The destination is not set again: reaching it from the other side of the map shows that it
    // outlived the move and that a new way was found.
    g.run(10.0);
    EXPECT_LT(flatDistance(a->transform().position(), {-8, 0, 8}), 0.3f);
}

TEST(NavigationComponents, EveryPlacementOnTheMeshIsToldAndWalkingIsNot) {
    Game g;
    std::vector<std::pair<std::string, Vec3>> placed;
    // Set before the map and the agent exist, so that the agent's very first placement is heard
    // too.
    NavigationSystem::of(g.world)->setPlacedHandler(
        [&](const NavMeshAgent& a, const Vec3& at) { placed.emplace_back(a.gameObject().name(), at); });
    g.map();
    // Joins a little above the floor: told where the mesh has it, not where its object was.
    NavMeshAgent* a = g.agent("Runner", {-8, 0.8f, -8});
    g.world.frame(kFrame);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0].first, "Runner");
    EXPECT_LT(flatDistance(placed[0].second, {-8, 0, -8}), 0.1f);
    EXPECT_LT(std::abs(placed[0].second.y), 0.3f);

    a->setDestination({-8, 0, 8});
    g.run(1.0);
    // In that second the agent wrote its own transform many times, and none of those writes may be
    // reported.
    EXPECT_EQ(placed.size(), 1u) << "walking is no placement";

    a->transform().setPosition({8, 0, -8});
    g.world.frame(kFrame);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_LT(flatDistance(placed[1].second, {8, 0, -8}), 0.1f);
    // No frame runs between the warp and the check, so the handler has to be called from within
    // warp itself.
    ASSERT_TRUE(a->warp({5, 0, 5}));
    ASSERT_EQ(placed.size(), 3u);
    EXPECT_LT(flatDistance(placed[2].second, {5, 0, 5}), 0.1f);
    EXPECT_FALSE(a->warp({50, 0, 50}));
    EXPECT_EQ(placed.size(), 3u) << "a warp off the mesh places nothing";
}

TEST(NavigationComponents, ADearAreaIsWalkedRoundUnlessThePathEndsInIt) {
    // A 20 x 20 floor with a patch of area 1 across the middle, open to the north (z > 6).
    auto widest = [](float cost, const Vec3& to) {
        Game g;
        GameObject* m = g.world.createObject("Map", nullptr, false);
        g.box("Floor", {0, -0.5f, 0}, {20, 1, 20}, NavRole::Walkable, m);
        // Covers x from -3 to 3 and z from -10 to 6, with its top level with the floor's, so only
        // the area number sets it apart.
        g.box("Patch", {0, -0.05f, -2}, {6, 0.1f, 16}, NavRole::Walkable, m)
            ->getComponent<BoxCollider>()
            ->navArea = 1;
        // Indexed by area number: the bare floor costs 1 and the patch costs whatever the case
        // gives. Straight across is 16 units, 6 of them in the patch, so at cost 40 that weighs 10
        // + 6 * 40 = 250, against roughly 22 for the way round its north end.
        m->addComponent<NavMeshSurface>()->areaCosts = {1.0f, cost};
        m->setActive(true);
        NavMeshAgent* a = g.agent("Walker", {-8, 0, 0});
        // Lets in areas 0 and 1. Without the second bit the patch would be closed to the agent and
        // its cost would not matter.
        a->areaMask = 3;
        g.world.frame(kFrame);
        float north = 0.0f;
        for (int f = 0; f < 600; ++f) {
            // Ordered anew every frame, so the choice of route has to hold when the path is sought
            // again halfway along.
            a->setDestination(to);
            g.world.frame(kFrame);
            north = std::max(north, a->transform().position().z);
        }
        return std::pair(north, flatDistance(a->transform().position(), to));
    };
    const auto [cheapNorth, cheapLeft] = widest(1.0f, {8, 0, 0});
    EXPECT_LT(cheapNorth, 1.0f) << "a plain area is walked straight across";
    EXPECT_LT(cheapLeft, 0.5f);
    const auto [dearNorth, dearLeft] = widest(40.0f, {8, 0, 0});
    EXPECT_GT(dearNorth, 6.0f) << "the dear area is walked round";
    EXPECT_LT(dearLeft, 0.5f);
    // The goal lies inside the patch, so no route can avoid the cost. How far north the agent
    // strays is not checked here.
    const auto [inNorth, inLeft] = widest(40.0f, {0, 0, -4});
    EXPECT_LT(inLeft, 0.5f) << "a path that ends in the dear area goes in";
    (void)inNorth;
}

TEST(NavigationComponents, BadPlacesAndMapsAreLoggedByName) {
    {
        Game g;
        g.map();
        // Starts after the map is up, so that only what the agent causes is counted.
        log::Capture capture;
        NavMeshAgent* a = g.agent("Lost", {50, 0, 50});
        g.run(0.5);
        // The agent spends about 30 frames off the mesh, yet the message comes once and not on
        // each frame.
        EXPECT_EQ(capture.count("'Lost': agent is off the navigation mesh"), 1u);
        EXPECT_FALSE(a->isOnNavMesh());
        // Left exactly where it was put: an agent with no mesh in reach is not dragged to the
        // nearest edge.
        EXPECT_EQ(a->transform().position(), Vec3(50, 0, 50));
        // Put where the mesh is, it joins.
        a->transform().setPosition({3, 0, 3});
        g.world.frame(kFrame);
        EXPECT_TRUE(a->isOnNavMesh());
        EXPECT_TRUE(a->setDestination({-3, 0, -3}));
    }
    {
        Game g;
        // Starts before the surface is made active, so the message is caught whether it comes then
        // or on a later frame.
        log::Capture capture;
        GameObject* m = g.world.createObject("Map_Broken", nullptr, false);
        g.box("Block", {0, 1, 0}, {4, 2, 4}, NavRole::Obstacle, m);
        m->addComponent<NavMeshSurface>();
        m->setActive(true);
        NavMeshAgent* a = g.agent("Monster", {0, 0, 0});
        g.run(0.2);
        EXPECT_TRUE(capture.contains("'Map_Broken': navigation mesh not built: nothing walkable"));
        // With no mesh at all, queries and orders answer with a miss or false, and the agent's
        // object stays put.
        EXPECT_FALSE(Navigation::samplePosition({0, 0, 0}, 5, 1).hit);
        EXPECT_FALSE(a->setDestination({1, 0, 1}));
        EXPECT_EQ(a->transform().position(), Vec3(0, 0, 0));
    }
}

TEST(NavigationComponents, TheMeshIsDumpedAsObj) {
    test::TempDir dir;
    const auto file = dir.path() / "mesh.obj";
    {
        Game g;
        // There is no mesh yet, so there is nothing to dump and the call reports failure.
        EXPECT_FALSE(dumpNavMesh(g.world, file).ok());
        g.map();
        ASSERT_TRUE(dumpNavMesh(g.world, file).ok());
        // Missing folders are not created; the caller has to provide them.
        EXPECT_FALSE(dumpNavMesh(g.world, dir.path() / "no" / "such" / "folder.obj").ok());
    }
    std::ifstream in(file);
    std::string line;
    int v = 0, f = 0;
    while (std::getline(in, line)) {
        // rfind with position 0 is a test for a prefix, and its result adds 0 or 1. The space in
        // the pattern keeps other records that start with the same letter, such as "vn", out of
        // the count.
        v += line.rfind("v ", 0) == 0;
        f += line.rfind("f ", 0) == 0;
    }
    EXPECT_GT(f, 4);
    // Every triangle writes its own three vertices, with none shared between neighbours.
    EXPECT_EQ(v, 3 * f);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(NavigationComponents, SceneSettingsAskForAMeshOfTheWholeScene) {
    struct Case {
        const char* name;
        const char* settings;
        bool built;
        // Null where the case expects no particular message; the log is then not looked at.
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"navigation settings", R"({"navigation": {"agentRadius": 0.3}})", true, nullptr},
        {"no navigation settings", R"({})", false, nullptr},
        {"a bad value", R"({"navigation": {"agentRadius": "wide"}})", false,
         "scene 'Plain': settings.navigation.agentRadius: expected a number"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        // The scene has a walkable floor but no NavMeshSurface, so a mesh can come only from the
        // settings spliced in at the end.
        dir.write("scenes/Plain.json", std::string(R"({"objects": [
            {"name": "Floor", "position": [0, -0.5, 0],
             "components": [{"type": "BoxCollider", "size": [10, 1, 10], "navigation": 1}]}],
            "settings": )") + c.settings + "}");
        Game g(dir.path());
        log::Capture capture;
        // A bad navigation value does not stop the scene from loading: it is logged with its full
        // path, and only the mesh is left out.
        ASSERT_TRUE(g.world.loadSceneNow("Plain")) << c.name;
        g.world.frame(kFrame);
        const NavMeshHit hit = Navigation::samplePosition({4.6f, 0.5f, 0}, 1, 1);
        EXPECT_EQ(hit.hit, c.built) << c.name;
        // The agent radius of the settings is kept clear of the mesh's edge.
        if (hit.hit) {
            EXPECT_NEAR(hit.position.x, 5.0f - 0.3f, 0.1f) << c.name;
        }
        if (c.logged) {
            EXPECT_TRUE(capture.contains(c.logged)) << c.name;
        }
    }
}

}  // namespace
}  // namespace engine
