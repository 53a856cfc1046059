#pragma once
// A headless world on the build's resources with every component type of the game, physics,
// navigation, and the renderer's and animations' asset kinds, for loading the real maps.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SettingsStore.h"
#include "engine/core/World.h"
#include "engine/input/InputEvent.h"
#include "tests/support/TestSupport.h"

class dtNavMeshQuery;

namespace content_test {

struct Map {
    int id;
    const char* name;  ///< the template's resource path
    bool chase;
};
inline const Map kMaps[] = {{0, "Map_0", true},   {1, "Map_1", true}, {2, "Map_2", true},
                            {3, "Map_3", true},   {4, "Map_4", true}, {50, "Map_50", false},
                            {51, "Map_51", false}};

class MapWorld {
public:
    /// `full`: also the services, interface and audio a game scene needs; `seed`: the world's
    /// random numbers (where the monsters wander, where the items go).
    explicit MapWorld(bool full = false, std::uint64_t seed = 7);
    ~MapWorld();

    engine::World& world() { return *world_; }
    /// Hands an input event to the next frame (worlds made `full` only).
    void send(const engine::InputEvent& e);

    /// The point of the navigation mesh nearest to `p` within `extents` (half sizes), if any.
    std::optional<engine::Vec3> onMesh(const engine::Vec3& p, const engine::Vec3& extents) const;
    /// Whether a walk from `from` to `to` (both on the mesh) reaches `to` itself.
    bool reachable(const engine::Vec3& from, const engine::Vec3& to) const;

private:
    class Queue;
    std::unique_ptr<Queue> input_;
    test::TempDir dir_;
    std::unique_ptr<engine::SettingsStore> store_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace content_test
