#pragma once

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

class dtCrowd;

namespace engine {

class NavMesh;

/// DetourCrowd over one NavMesh. Agents are named by slot indices that stay valid until removed;
/// the crowd grows when it is full.
class NavCrowd {
public:
    struct AgentParams {
        float radius = 0.5f;
        float height = 2.0f;
        float speed = 3.5f;
        float acceleration = 8.0f;
        std::uint32_t areaMask = 0xffffu;
    };

    explicit NavCrowd(NavMesh& mesh, int capacity = 64);
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    /// -1 when `position` is not within reach of the mesh (see `placementReach`).
    int add(const glm::vec3& position, const AgentParams& params);
    void remove(int agent);
    void setParams(int agent, const AgentParams& params);
    /// Moves an agent at once (keeps its destination); false when the point is off the mesh.
    bool warp(int agent, const glm::vec3& position);

    /// Heads for `target`; false when no point of the mesh is near it. A target that only moved a
    /// little since the path was found slides the end of the path instead of searching again.
    bool setDestination(int agent, const glm::vec3& target);
    void clearDestination(int agent);
    /// A stopped agent stands still at once and keeps its destination for when it is released.
    void setStopped(int agent, bool stopped);

    /// One crowd step; `dt` is clamped to 0.1 s, and 0 does nothing.
    void update(float dt);

    glm::vec3 position(int agent) const;
    glm::vec3 velocity(int agent) const;
    /// Distance left along the path; while a path is being searched, the straight distance.
    float remainingDistance(int agent) const;
    bool hasPath(int agent) const;
    bool pathPending(int agent) const;
    int agentCount() const { return active_; }

    /// How far (horizontally and vertically) a point may lie from the mesh and still count as on it.
    static constexpr float kPlacementReach = 2.0f;

private:
    struct Slot {
        bool used = false;
        AgentParams params;
        bool stopped = false;
        bool hasTarget = false;
        glm::vec3 target{0.0f};
        int dt = -1;  ///< index in the DetourCrowd
    };
    void rebuild(int capacity, float maxRadius);
    bool place(Slot& slot, const glm::vec3& position);
    void applyParams(const Slot& slot);
    bool mayEnterDearArea(std::uint32_t areaMask) const;
    int filterFor(std::uint32_t areaMask);
    bool nearest(const glm::vec3& p, std::uint32_t areaMask, std::uint32_t& ref, glm::vec3& out) const;
    bool valid(int agent) const {
        return agent >= 0 && agent < int(slots_.size()) && slots_[std::size_t(agent)].used;
    }

    NavMesh& mesh_;
    dtCrowd* crowd_ = nullptr;
    int capacity_ = 0;
    float maxRadius_ = 0.0f;
    int active_ = 0;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> filterMasks_;
    // One-entry cache of the last nearest-polygon look-up: many agents chase the same point.
    mutable glm::vec3 cachePoint_{0.0f};
    mutable std::uint32_t cacheMask_ = 0;
    mutable std::uint32_t cacheRef_ = 0;
    mutable glm::vec3 cacheNearest_{0.0f};
    mutable bool cacheValid_ = false;
};

}  // namespace engine
