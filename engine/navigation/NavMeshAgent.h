#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class NavigationSystem;
class TypeRegistry;

/// Walks its object over the navigation mesh with DetourCrowd. The crowd moves it after the
/// frame's updates; moving the object by other means puts the agent there.
class NavMeshAgent : public Component {
public:
    NR_COMPONENT(NavMeshAgent);

    float speed = 3.5f;
    float acceleration = 8.0f;
    float radius = 0.5f;
    float height = 2.0f;
    int areaMask = -1;           ///< bit set of navigation areas; -1: all
    bool updateRotation = true;  ///< face the direction of travel

    /// False when no point of the mesh is near `target` (the old destination stays).
    bool setDestination(const Vec3& target);
    const Vec3& destination() const { return destination_; }
    bool hasDestination() const { return hasDestination_; }
    void resetPath();
    /// Distance left along the path; the straight distance while no path is known yet; 0 without
    /// a destination.
    float remainingDistance() const;
    bool pathPending() const;
    bool hasPath() const;

    bool isStopped() const { return stopped_; }
    /// A stopped agent stands still and keeps its destination for when it is released.
    void setStopped(bool stopped);
    void setSpeed(float speed);
    Vec3 velocity() const;
    /// Moves the agent to the mesh point nearest `position`; false when there is none.
    bool warp(const Vec3& position);
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }

    static void Register(TypeRegistry& r);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class NavigationSystem;
    NavigationSystem* system() const;

    Vec3 destination_{0.0f};
    bool hasDestination_ = false;
    bool stopped_ = false;
    int crowdIndex_ = -1;
    NavigationSystem* system_ = nullptr;  // the world's, found when enabled
    Vec3 written_{0.0f};
    std::uint64_t writtenVersion_ = ~0ull;  // the transform's version after our last write
    float writtenYaw_ = 0.0f;
    bool offMeshReported_ = false;
};

}  // namespace engine
