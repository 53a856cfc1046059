/*
 * Gives callers without a NavigationSystem at hand a way to query or dump the navigation mesh, and
 * registers the component types.
 */
#include "engine/navigation/Navigation.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

// A miss, or having no world or system, returns the default hit with position and distance 0, so
// check hit before using either.
NavMeshHit Navigation::samplePosition(const Vec3& point, float maxDistance, std::uint32_t areaMask) {
    NavMeshHit hit;
    World* w = World::current();
    NavigationSystem* n = w ? NavigationSystem::of(*w) : nullptr;
    if (!n) return hit;
    if (auto p = n->samplePosition(point, maxDistance, areaMask)) {
        hit.hit = true;
        hit.position = *p;
        hit.distance = glm::distance(*p, point);
    }
    return hit;
}

Status dumpNavMesh(World& world, const std::filesystem::path& file) {
    NavigationSystem* n = NavigationSystem::of(world);
    if (!n) return Status::failure("the world has no navigation");
    return n->writeObj(file);
}

void registerNavigationComponents(TypeRegistry& r) {
    NavMeshSurface::Register(r);
    NavMeshAgent::Register(r);
}

}  // namespace engine
