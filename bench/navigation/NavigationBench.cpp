// Crowds chasing a moving target through our agent components, against the same crowd driven
// straight through DetourCrowd; and the navigation mesh build of a large map.
#include <benchmark/benchmark.h>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <random>

#include <glm/gtc/matrix_transform.hpp>

#include "bench/support/FigureReporter.h"
#include "engine/core/World.h"
#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// Runs the same crowd problem twice, once as scene components and once on a bare DetourCrowd, and
// times both over 600 frames. crowdMap, targetAt and starts feed both sides, so map, target path
// and starting points agree. Each run goes through record into gBestMs, under a name made of the
// side and the crowd size, and main turns those entries into per-frame times and ratios. The mesh
// build is timed separately and shares only that table.
constexpr int kFrames = 600;
constexpr double kFrame = 1.0 / 60.0;
std::map<std::string, double> gBestMs;

// Keeps the shortest time seen under a name: emplace leaves an existing entry alone, so later
// samples can only lower it. Samples of 12, 9 and 11 ms leave 9.
void record(const std::string& name, Clock::duration d) {
    const double ms = std::chrono::duration<double, std::milli>(d).count();
    auto [it, fresh] = gBestMs.emplace(name, ms);
    if (!fresh) it->second = std::min(it->second, ms);
}

// The map the crowds run on: a 60 x 60 floor with a ring of pillars.
struct Box {
    Vec3 centre;
    Vec3 size;
    bool walkable;
};
std::vector<Box> crowdMap() {
    // The floor is 1 thick and centred at -0.5, which puts its top at y = 0; the pillars, 3 high
    // and centred at 1.5, stand exactly on it.
    std::vector<Box> boxes = {{{0, -0.5f, 0}, {60, 1, 60}, true}};
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) / 12.0f * 6.2831853f;
        boxes.push_back({{std::cos(a) * 16, 1.5f, std::sin(a) * 16}, {3, 3, 3}, false});
    }
    return boxes;
}

// A circle of radius 8 at one radian per second, so the target covers 8 units a second, or about
// 0.13 a frame. That is faster than the 3.5 of the direct agents, so they cannot simply catch up
// and follow it.
Vec3 targetAt(int frame) {
    const float t = float(frame * kFrame);
    return {std::cos(t) * 8.0f, 0.0f, std::sin(t) * 8.0f};
}

std::vector<Vec3> starts(int n) {
    // The fixed seed gives both sides, and each iteration, the same points for the same n.
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> u(-27.0f, 27.0f);
    std::vector<Vec3> out;
    while (int(out.size()) < n) {
        // Points between 13 and 19 from the centre are thrown away and drawn again. A pillar's
        // corner reaches about 2.1 from its own centre on the ring at 16, so no agent starts
        // inside one.
        const Vec3 p(u(rng), 0, u(rng));
        if (std::abs(glm::length(Vec2(p.x, p.z)) - 16.0f) > 3.0f) out.push_back(p);
    }
    return out;
}

// Our side: scene objects with a NavMeshAgent and a component that chases the target every frame.
class Chase : public Component {
public:
    NR_COMPONENT(Chase);
    Ref<GameObject> target;
    // Looked up once in start() and not owned. The agent must be on the object by then, and target
    // must be set before the first update, which uses both unchecked.
    NavMeshAgent* agent = nullptr;
    void start() override { agent = gameObject().getComponent<NavMeshAgent>(); }
    void update() override { agent->setDestination(target->transform().position()); }
};

class Orbit : public Component {
public:
    NR_COMPONENT(Orbit);
    int frame = 0;
    void update() override { transform().setPosition(targetAt(++frame)); }
};

Clock::duration runComponents(int n) {
    {
        auto world = std::make_unique<World>();
        world->addSubsystem(std::make_unique<NavigationSystem>());
        // Created inactive and switched on once the boxes and the surface are in place, so the
        // surface becomes active with its whole map under it.
        GameObject* map = world->createObject("Map", nullptr, false);
        for (const Box& b : crowdMap()) {
            GameObject* o = world->createObject("box", map);
            o->transform().setPosition(b.centre);
            auto* c = o->addComponent<BoxCollider>();
            c->size = b.size;
            c->navigation = b.walkable ? NavRole::Walkable : NavRole::Obstacle;
        }
        map->addComponent<NavMeshSurface>();
        map->setActive(true);
        GameObject* target = world->createObject("Target");
        target->addComponent<Orbit>();
        for (const Vec3& p : starts(n)) {
            GameObject* o = world->createObject("agent");
            o->transform().setPosition(p);
            o->addComponent<NavMeshAgent>();
            o->addComponent<Chase>()->target = Ref<GameObject>(target);
        }
        world->frame(kFrame);  // builds the mesh, places the agents, starts the components
        const auto t0 = Clock::now();
        for (int f = 0; f < kFrames; ++f) world->frame(kFrame);
        // The time is taken before the world is destroyed, so teardown is not counted.
        return Clock::now() - t0;
    }
}

// The same crowd, the same moving target and the same path-following rule, by hand on DetourCrowd.
Clock::duration runDirect(int n, NavMesh* mesh) {
    dtQueryFilter filter;
    const float ext[3] = {2, 2, 2};
    {
        dtCrowd* crowd = dtAllocCrowd();
        // Room for exactly n agents, and a largest allowed radius of 1, above the 0.5 used below.
        crowd->init(n, 1.0f, mesh->detour());
        dtCrowdAgentParams p{};
        p.radius = 0.5f;
        p.height = 2.0f;
        p.maxAcceleration = 8.0f;
        p.maxSpeed = 3.5f;
        p.collisionQueryRange = p.radius * 12.0f;
        p.pathOptimizationRange = p.radius * 30.0f;
        p.separationWeight = 2.0f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_SEPARATION | DT_CROWD_OBSTACLE_AVOIDANCE;
        std::vector<int> ids;
        for (const Vec3& s : starts(n)) {
            dtPolyRef ref = 0;
            float at[3];
            mesh->query()->findNearestPoly(&s.x, ext, &filter, &ref, at);
            ids.push_back(crowd->addAgent(at, &p));
        }
        std::vector<Vec3> positions(ids.size());
        // One update before the clock starts, to match the untimed first frame of the component
        // side.
        crowd->update(float(kFrame), nullptr);
        const auto t0 = Clock::now();
        for (int f = 0; f < kFrames; ++f) {
            const Vec3 target = targetAt(f + 1);
            dtPolyRef tref = 0;
            float tpos[3];
            // The target is snapped to the mesh once a frame and the result shared by the whole
            // crowd.
            mesh->query()->findNearestPoly(&target.x, ext, &filter, &tref, tpos);
            for (int id : ids) {
                dtCrowdAgent* ag = crowd->getEditableAgent(id);
                // Distance from the target the agent last took on, not from the agent itself.
                const float moved = dtVdist(ag->targetPos, tpos);
                if (ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
                    if (moved < 1e-4f) continue;
                    // A short move slides the end of the existing corridor instead of asking for a
                    // new path. The slide can stop short, at a wall for instance, so it counts
                    // only if it ends within 0.01 of the target; otherwise a full request follows.
                    if (moved < 1.0f && !ag->partial &&
                        ag->corridor.moveTargetPosition(tpos, mesh->query(), crowd->getFilter(0)) &&
                        dtVdist(ag->corridor.getTarget(), tpos) < 0.01f) {
                        // The crowd keeps its own copy of the target beside the corridor's.
                        // Without this update, moved would go on growing from the old point until
                        // it passed 1 and forced a new path.
                        dtVcopy(ag->targetPos, tpos);
                        ag->targetRef = ag->corridor.getLastPoly();
                        continue;
                    }
                } else if (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
                           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
                           ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH) {
                    // A new request restarts the search, so one under way is left alone until the
                    // target is 1 unit from the requested point, here on the eighth frame. Asking
                    // every frame could keep a search from finishing.
                    if (moved < 1.0f) continue;
                }
                // Reached by agents with no target yet, by failed requests, by long moves and by
                // slides that fell short.
                crowd->requestMoveTarget(id, tref, tpos);
            }
            crowd->update(float(kFrame), nullptr);
            for (std::size_t i = 0; i < ids.size(); ++i) {
                const float* q = crowd->getAgent(ids[i])->npos;
                positions[i] = Vec3(q[0], q[1], q[2]);
            }
            benchmark::DoNotOptimize(positions.data());
        }
        const auto took = Clock::now() - t0;
        dtFreeCrowd(crowd);
        return took;
    }
}

// Both sides in turn in each iteration, so that a change in the machine's load falls on both.
void BM_Crowd(benchmark::State& state) {
    const int n = int(state.range(0));
    NavGeometry g;
    // addBox is given half sizes, so a pillar of 3 goes in as 1.5 each way.
    for (const Box& b : crowdMap())
        g.addBox(b.size * 0.5f, glm::translate(Mat4(1.0f), b.centre),
                 b.walkable ? 0 : NavGeometry::kObstacle);
    auto built = NavMesh::build(g, NavSettings{});
    if (!built) {
        state.SkipWithError(built.error().c_str());
        return;
    }
    // Built once, outside the timing, and shared by the direct runs, each of which makes its own
    // crowd on it.
    const std::unique_ptr<NavMesh> mesh = std::move(built.value());
    // Flips each time round, so over four iterations each side goes first twice.
    bool oursFirst = false;
    for (auto _ : state) {
        if (oursFirst) record("components_" + std::to_string(n), runComponents(n));
        record("direct_" + std::to_string(n), runDirect(n, mesh.get()));
        if (!oursFirst) record("components_" + std::to_string(n), runComponents(n));
        oursFirst = !oursFirst;
    }
}

// A 100 x 100 map with 200 boxes standing on it, built through the map's colliders.
void BM_NavMeshBuild(benchmark::State& state) {
    World world;
    auto* nav = world.addSubsystem(std::make_unique<NavigationSystem>());
    GameObject* map = world.createObject("Map", nullptr, false);
    auto add = [&](const Vec3& at, const Vec3& size, float yaw, NavRole role) {
        GameObject* o = world.createObject("box", map);
        o->transform().setPosition(at);
        o->transform().setRotation(eulerDeg(Vec3(0, yaw, 0)));
        auto* c = o->addComponent<BoxCollider>();
        c->size = size;
        c->navigation = role;
    };
    add({0, -0.5f, 0}, {100, 1, 100}, 0, NavRole::Walkable);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-48, 48), side(1, 4), turn(0, 90);
    for (int i = 0; i < 200; ++i)
        add({pos(rng), 1.5f, pos(rng)}, {side(rng), 3, side(rng)}, turn(rng), NavRole::Obstacle);
    auto* surface = map->addComponent<NavMeshSurface>();
    map->setActive(true);
    int polygons = 0;
    for (auto _ : state) {
        // Called before the clock starts: the recorded figure covers the mesh() call alone, while
        // the benchmark library's own time includes both.
        surface->rebuild();
        const auto t0 = Clock::now();
        NavMesh* m = nav->mesh();
        record("navmesh_build", Clock::now() - t0);
        if (!m) {
            state.SkipWithError("the mesh was not built");
            return;
        }
        polygons = m->polygonCount();
    }
    state.counters["polygons"] = polygons;
}

BENCHMARK(BM_NavMeshBuild)->Unit(benchmark::kMillisecond)->Iterations(5);
// The sizes must match the list in main, which finds the results by names built from them.
BENCHMARK(BM_Crowd)->Arg(50)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace

int main(int argc, char** argv) {
    bench::runAll(argc, argv);
    if (gBestMs.count("navmesh_build")) bench::figure("navmesh_build_ms", gBestMs["navmesh_build"], "ms");
    for (int n : {50, 200, 1000}) {
        const std::string ours = "components_" + std::to_string(n), direct = "direct_" + std::to_string(n);
        // A size left out by a command-line filter has no entries and is skipped.
        if (!gBestMs.count(ours) || !gBestMs.count(direct)) continue;
        // The stored time is for the whole run, so 1200 ms over 600 frames is reported as 2 ms.
        bench::figure("crowd_" + std::to_string(n) + "_frame_ms", gBestMs[ours] / kFrames, "ms");
        // Components over direct: 1.5 means the component side took half as long again.
        bench::ratio("crowd_" + std::to_string(n), gBestMs[ours] / gBestMs[direct]);
    }
    return 0;
}
