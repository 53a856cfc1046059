#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Result.h"
#include "engine/navigation/NavGeometry.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

/// How a navigation mesh is built, in world units and degrees. Zero cell sizes are derived from
/// the agent radius.
struct NavSettings {
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float agentMaxSlope = 45.0f;
    float cellSize = 0.0f;
    float cellHeight = 0.0f;
    float regionMinSize = 8.0f;
    float regionMergeSize = 20.0f;
    float edgeMaxLength = 12.0f;
    float edgeMaxError = 1.3f;
    float detailSampleDistance = 6.0f;
    float detailSampleMaxError = 1.0f;
    /// What a metre of each area costs a path, by area id; areas past the end cost 1.
    std::vector<float> areaCosts;

    float resolvedCellSize() const;
    float resolvedCellHeight() const;
    /// The cost of area `area`: its entry when that is a finite number of at least 1, else 1.
    float areaCost(int area) const;
};

/// A Detour navigation mesh built by Recast from triangles. Polygons of area id a carry the flag
/// bit 1 << a, so an area mask selects areas the way the game's data expects (mask 1: walkable).
class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    /// The mesh, or why there is none: nothing walkable came out or the input is unusable.
    static Result<std::unique_ptr<NavMesh>> build(const NavGeometry& geometry, const NavSettings& settings);

    /// The point of the mesh nearest to `point` within `maxDistance`, on polygons in `areaMask`.
    std::optional<glm::vec3> samplePosition(const glm::vec3& point, float maxDistance,
                                            std::uint32_t areaMask) const;

    /// The polygons as Wavefront OBJ (the detail triangles, one group per area).
    void writeObj(std::ostream& out) const;

    int polygonCount() const;
    const NavSettings& settings() const { return settings_; }
    dtNavMesh* detour() const { return mesh_; }
    /// A query object for the main thread's use (not thread safe).
    dtNavMeshQuery* query() const { return query_; }

private:
    NavMesh() = default;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    NavSettings settings_;
};

}  // namespace engine
