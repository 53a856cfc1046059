#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class TypeRegistry;

/// Asks for a navigation mesh when it is enabled (a scene or a map template loads): built from
/// the static colliders marked walkable or obstacle, below this object or in the whole world.
class NavMeshSurface : public Component {
public:
    NR_COMPONENT(NavMeshSurface);

    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.0f;  ///< 0: from the agent radius
    float cellHeight = 0.0f;
    bool childrenOnly = true;
    /// What a metre of each area costs the agents' paths, by area id (missing: 1): a dear area is
    /// crossed only when a path cannot do without it, such as one that ends there.
    std::vector<float> areaCosts;

    NavSettings settings() const;
    /// Builds again (after colliders changed).
    void rebuild();

    static void Register(TypeRegistry& r);

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
