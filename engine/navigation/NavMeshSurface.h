#pragma once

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

    NavSettings settings() const;
    /// Builds again (after colliders changed).
    void rebuild();

    static void Register(TypeRegistry& r);

protected:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace engine
