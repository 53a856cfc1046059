#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

class TypeRegistry;
class World;

/// The result of a nearest-point query on the navigation mesh.
struct NavMeshHit {
    bool hit = false;
    Vec3 position{0.0f};
    float distance = 0.0f;
};

/// Queries on the navigation mesh of the current world.
class Navigation {
public:
    /// The point of the mesh nearest to `point` within `maxDistance`, on the areas of `areaMask`
    /// (mask 1: the walkable area).
    static NavMeshHit samplePosition(const Vec3& point, float maxDistance, std::uint32_t areaMask);
};

/// Writes the navigation mesh of `world` (building it first if due) to `file` as Wavefront OBJ.
Status dumpNavMesh(World& world, const std::filesystem::path& file);

/// Registers the navigation components.
void registerNavigationComponents(TypeRegistry& r);

}  // namespace engine
