/*
 * Builds a world for the tests from the game's real resources and answers two questions about its
 * navigation mesh. The constructor registers the component types, opens a settings store in a
 * temporary folder and adds physics and navigation; a full world also gets input, services,
 * interface and audio. Events passed to send wait in a queue that the input subsystem empties when
 * it pumps. onMesh moves a position onto the mesh, and reachable expects points that already lie
 * there, so callers use them in that order.
 */
#include "tests/content/data/MapWorld.h"

#include <recastnavigation/DetourNavMeshQuery.h>

#include "app/Registration.h"
#include "app/SdkCommand.h"
#include "app/UiSubsystems.h"
#include "engine/animation/Animations.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSubsystem.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderModule.h"

namespace content_test {
namespace {

dtQueryFilter walkable() {
    dtQueryFilter f;
    // A polygon passes when it shares at least one bit with this mask, so only one without any
    // flags is turned away.
    f.setIncludeFlags(0xffff);  // every walkable area
    return f;
}

}  // namespace

// Events for the next frame, as a window would hand them over.
class MapWorld::Queue : public engine::InputSource {
public:
    std::vector<engine::InputEvent> next;
    void pump(engine::InputState& state) override {
        for (const engine::InputEvent& e : next) state.apply(e);
        // Cleared once applied, so an event takes effect a single time; a key press therefore
        // needs its own release event later.
        next.clear();
    }
};

MapWorld::MapWorld(bool full, std::uint64_t seed) : input_(std::make_unique<Queue>()) {
    registerAllComponentTypes();
    // The store comes before the world, which is given only a plain pointer to it; if the profile
    // cannot be opened, that pointer is null.
    store_ = engine::SettingsStore::open(dir_.path() / "profile.db").valueOr(nullptr);
    world_ = std::make_unique<engine::World>(engine::WorldOptions{test::resourceDir(), store_.get(), seed});
    engine::registerRenderAssetKinds(*world_);
    world_->addSubsystem(std::make_unique<engine::PhysicsSystem>());
    world_->addSubsystem(std::make_unique<engine::NavigationSystem>());
    if (full) {
        world_->addSubsystem(std::make_unique<engine::InputSubsystem>(input_.get()));
        installSdk(*world_, SdkOptions{}, 7, dir_.path());
        installUiSubsystems(*world_, UiToolOptions{});
        engine::AudioOptions audio;
        audio.output = engine::AudioOutput::Loopback;
        engine::AudioSystem::install(*world_, audio);
    } else {
        engine::Animations::of(*world_);
    }
}

// Defined here and not in the header because destroying input_ needs the complete Queue, which the
// header only declares.
MapWorld::~MapWorld() {
    world_.reset();  // before the input it reads
}

void MapWorld::send(const engine::InputEvent& e) {
    input_->next.push_back(e);
}

std::optional<engine::Vec3> MapWorld::onMesh(const engine::Vec3& p, const engine::Vec3& extents) const {
    engine::NavMesh* mesh = engine::NavigationSystem::of(*world_)->mesh();
    if (!mesh) return std::nullopt;
    const dtQueryFilter filter = walkable();
    dtPolyRef ref = 0;
    float nearest[3];
    // Detour reports success even when the box touches no polygon and leaves the reference at
    // zero, so both the status and the reference are tested.
    if (dtStatusFailed(mesh->query()->findNearestPoly(&p.x, &extents.x, &filter, &ref, nearest)) || !ref)
        return std::nullopt;
    return engine::Vec3(nearest[0], nearest[1], nearest[2]);
}

bool MapWorld::reachable(const engine::Vec3& from, const engine::Vec3& to) const {
    engine::NavMesh* mesh = engine::NavigationSystem::of(*world_)->mesh();
    if (!mesh) return false;
    const dtQueryFilter filter = walkable();
    const float extents[3] = {0.1f, 0.3f, 0.1f};
    dtPolyRef a = 0, b = 0;
    float pa[3], pb[3];
    // The status is not looked at: a and b start at zero and stay so when nothing is found, which
    // the next check turns into false.
    mesh->query()->findNearestPoly(&from.x, extents, &filter, &a, pa);
    mesh->query()->findNearestPoly(&to.x, extents, &filter, &b, pb);
    if (!a || !b) return false;
    constexpr int kMaxPath = 4096;
    std::vector<dtPolyRef> path(kMaxPath);
    int count = 0;
    const dtStatus s = mesh->query()->findPath(a, b, pa, pb, &filter, path.data(), &count, kMaxPath);
    // Detour also succeeds when the goal is cut off, returning a path to the nearest polygon it
    // could get to and marking it partial. Only a complete path whose last polygon is b counts;
    // one cut short at kMaxPath does not end there and gives false.
    return dtStatusSucceed(s) && !(s & DT_PARTIAL_RESULT) && count > 0 && path[size_t(count - 1)] == b;
}

}  // namespace content_test
