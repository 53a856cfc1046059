#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/core/Subsystem.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

class NavMeshAgent;
class NavMeshSurface;

/// The navigation of a World: one navigation mesh, built when a NavMeshSurface is enabled or a
/// scene whose settings hold "navigation" loads, and the crowd of agents on it.
class NavigationSystem : public Subsystem {
public:
    NavigationSystem();
    ~NavigationSystem() override;

    static NavigationSystem* of(World& world);

    void afterUpdate(double dt, double unscaledDt) override;
    void onSceneLoaded(const nlohmann::json& settings) override;
    void onSceneUnloading() override;

    /// The mesh, built first if a build is due; null when there is none.
    NavMesh* mesh();
    NavCrowd* crowd() { return crowd_.get(); }
    std::optional<Vec3> samplePosition(const Vec3& point, float maxDistance, std::uint32_t areaMask);
    /// Writes the mesh as Wavefront OBJ.
    Status writeObj(const std::filesystem::path& file);

    // Called by the navigation components.
    void requestBuild(NavMeshSurface& surface);
    void surfaceDisabled(NavMeshSurface& surface);
    void addAgent(NavMeshAgent& a);
    void removeAgent(NavMeshAgent& a);
    /// Pushes the agent's speed, size, stop flag and destination to the crowd.
    void updateAgent(NavMeshAgent& a);

    /// Told each time an agent is put on the mesh rather than walked there by the crowd: when it
    /// joins (on the mesh point nearest its object), and when it is warped or moved by others.
    using PlacedHandler = std::function<void(const NavMeshAgent& agent, const Vec3& at)>;
    void setPlacedHandler(PlacedHandler handler) { placed_ = std::move(handler); }
    void agentPlaced(const NavMeshAgent& a);

private:
    void build();
    void place(NavMeshAgent& a);
    void dropMesh();

    std::unique_ptr<NavMesh> mesh_;
    std::unique_ptr<NavCrowd> crowd_;
    Ref<NavMeshSurface> surface_;
    std::optional<NavSettings> sceneSettings_;
    std::string sceneName_;
    bool dirty_ = false;
    std::vector<Ref<NavMeshAgent>> agents_;
    PlacedHandler placed_;
};

}  // namespace engine
