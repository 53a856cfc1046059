/*
 * Turns a surface's fields into build settings and tells the world's NavigationSystem when to
 * build or drop the mesh. Enabling and rebuilding merely file a request; the system builds later,
 * and calls settings() at that moment, so field changes made before then still count.
 */
#include "engine/navigation/NavMeshSurface.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

// Region, edge and detail values keep the NavSettings defaults.
NavSettings NavMeshSurface::settings() const {
    NavSettings s;
    s.agentRadius = agentRadius;
    s.agentHeight = agentHeight;
    s.agentMaxClimb = agentMaxClimb;
    s.agentMaxSlope = agentMaxSlope;
    s.cellSize = cellSize;
    s.cellHeight = cellHeight;
    s.areaCosts = areaCosts;
    return s;
}

// An inactive surface is ignored here, because a request would make it the current surface and
// build() would then pass over it.
void NavMeshSurface::rebuild() {
    if (NavigationSystem* n = NavigationSystem::of(world()); n && isActiveAndEnabled())
        n->requestBuild(*this);
}

void NavMeshSurface::onEnable() {
    if (NavigationSystem* n = NavigationSystem::of(world())) n->requestBuild(*this);
}

void NavMeshSurface::onDisable() {
    if (NavigationSystem* n = NavigationSystem::of(world())) n->surfaceDisabled(*this);
}

void NavMeshSurface::Register(TypeRegistry& r) {
    r.add<NavMeshSurface>()
        .field("agentRadius", &NavMeshSurface::agentRadius)
        .field("agentHeight", &NavMeshSurface::agentHeight)
        .field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
        .field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
        .field("cellSize", &NavMeshSurface::cellSize)
        .field("cellHeight", &NavMeshSurface::cellHeight)
        .field("childrenOnly", &NavMeshSurface::childrenOnly)
        .field("areaCosts", &NavMeshSurface::areaCosts);
}

}  // namespace engine
