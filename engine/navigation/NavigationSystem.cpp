/*
 * Builds the navigation mesh from the world's colliders, runs a crowd on it and keeps agent
 * transforms and crowd positions in step. Requests just set dirty_; the build happens at the next
 * afterUpdate or at the first mesh query, whichever comes sooner. An enabled surface takes
 * precedence over the scene's own settings. Dropping a mesh sets its agents' indices to -1 but
 * keeps them listed with their destinations, so the next build can place them again.
 */
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {

// The scope object counts as under itself, so its own colliders are included.
bool isUnder(const GameObject& o, const GameObject& scope) {
    for (const GameObject* p = &o; p; p = p->parent())
        if (p == &scope) return true;
    return false;
}

// An areaMask of -1 converts to a mask with all 32 bits set, which selects every area.
NavCrowd::AgentParams paramsOf(const NavMeshAgent& a) {
    NavCrowd::AgentParams p;
    p.radius = a.radius;
    p.height = a.height;
    p.speed = a.speed;
    p.acceleration = a.acceleration;
    p.areaMask = std::uint32_t(a.areaMask);
    return p;
}

// The finite checks matter for infinity, which would pass the comparisons alone.
bool usable(const NavMeshAgent& a) {
    return std::isfinite(a.radius) && a.radius > 0.0f && std::isfinite(a.height) && a.height > 0.0f &&
           std::isfinite(a.speed) && a.speed >= 0.0f && std::isfinite(a.acceleration) &&
           a.acceleration >= 0.0f;
}

// The scene settings' "navigation" member: agent sizes and cell sizes by name.
Status readSettings(const nlohmann::json& j, NavSettings& s, const std::string& scene) {
    // Absent members keep their defaults and unknown names are ignored. Values are written as they
    // are read, so after a failure s may be half filled; onSceneLoaded then discards it.
    if (!j.is_object())
        return Status::failure(fmt::format("scene '{}': settings.navigation: expected an object", scene));
    const std::pair<const char*, float*> fields[] = {
        {"agentRadius", &s.agentRadius},     {"agentHeight", &s.agentHeight},
        {"agentMaxClimb", &s.agentMaxClimb}, {"agentMaxSlope", &s.agentMaxSlope},
        {"cellSize", &s.cellSize},           {"cellHeight", &s.cellHeight},
    };
    for (const auto& [name, target] : fields) {
        auto it = j.find(name);
        if (it == j.end()) continue;
        if (!it->is_number() || !std::isfinite(it->get<float>()))
            return Status::failure(
                fmt::format("scene '{}': settings.navigation.{}: expected a number", scene, name));
        *target = it->get<float>();
    }
    return {};
}

}  // namespace

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() = default;

NavigationSystem* NavigationSystem::of(World& world) {
    return world.subsystem<NavigationSystem>();
}

// The crowd is built on the mesh, so it goes first. The indices belonged to that crowd and would
// mean nothing in the next one.
void NavigationSystem::dropMesh() {
    crowd_.reset();
    mesh_.reset();
    for (const Ref<NavMeshAgent>& r : agents_)
        if (NavMeshAgent* a = r.get()) a->crowdIndex_ = -1;
}

// dirty_ is cleared before anything can fail, so a failed build is not repeated each frame but
// waits for a new request. The old mesh is dropped up front, so a failure leaves no mesh rather
// than an outdated one.
void NavigationSystem::build() {
    dirty_ = false;
    dropMesh();
    if (!world) return;
    NavSettings settings;
    std::string source;
    const GameObject* scope = nullptr;
    if (NavMeshSurface* s = surface_.get(); s && s->isActiveAndEnabled()) {
        settings = s->settings();
        source = s->gameObject().path();
        if (s->childrenOnly) scope = &s->gameObject();
    } else if (sceneSettings_) {
        settings = *sceneSettings_;
        source = "scene " + sceneName_;
    } else {
        return;
    }

    NavGeometry geometry;
    for (Collider* c : world->findObjectsOfType<Collider>()) {
        const bool walkable = c->navigation == NavRole::Walkable,
                   obstacle = c->navigation == NavRole::Obstacle;
        if (!(walkable || obstacle) || c->isTrigger || !c->isActiveAndEnabled()) continue;
        // Only what stands still shapes the mesh: never agents or bodies that move.
        if (c->attachedRigidbody() || c->gameObject().getComponent<NavMeshAgent>()) continue;
        if (scope && !isUnder(c->gameObject(), *scope)) continue;
        const Transform& t = c->transform();
        // The scale goes into the shape itself, which is why toWorld holds just rotation and
        // translation; scaling there too would apply it twice.
        const PhysicsShape shape = c->shape(t.lossyScale());
        if (shape.problem()) continue;  // the physics system has said why
        const Mat4 toWorld = glm::translate(Mat4(1.0f), c->worldCenter()) * glm::mat4_cast(t.rotation());
        // Areas are clamped to 0 through 15, so 20 becomes 15 and -3 becomes 0. Each area needs
        // its own flag bit, and Detour polygon flags have 16 bits.
        const std::uint8_t area = c->navigation == NavRole::Walkable
                                      ? std::uint8_t(std::clamp(c->navArea, 0, 15))
                                      : NavGeometry::kObstacle;
        switch (shape.kind) {
            case PhysicsShape::Kind::Box:
                geometry.addBox(shape.halfExtents, toWorld, area);
                break;
            case PhysicsShape::Kind::Sphere:
                geometry.addSphere(shape.radius, toWorld, area);
                break;
            case PhysicsShape::Kind::Capsule:
                geometry.addCapsule(shape.radius, shape.height, toWorld, area);
                break;
            case PhysicsShape::Kind::Mesh:
                geometry.addTriangles(shape.vertices, shape.indices, toWorld, area);
                break;
        }
    }
    Result<std::unique_ptr<NavMesh>> built = NavMesh::build(geometry, settings);
    if (!built) {
        log::error("[navigation] '{}': navigation mesh not built: {}", source, built.error());
        return;
    }
    mesh_ = std::move(built.value());
    // The size is at least 64: 10 agents give 64, 100 give 100.
    crowd_ = std::make_unique<NavCrowd>(*mesh_, int(std::max<std::size_t>(64, agents_.size())));
    log::debug("[navigation] '{}': navigation mesh of {} polygons", source, mesh_->polygonCount());
    for (const Ref<NavMeshAgent>& r : agents_)
        if (NavMeshAgent* a = r.get(); a && a->isActiveAndEnabled()) place(*a);
}

// Adds an agent to the crowd and gives it the orders it collected while outside. On failure the
// index stays -1 and afterUpdate tries again each frame; offMeshReported_ limits the log to one
// message until a placement succeeds.
void NavigationSystem::place(NavMeshAgent& a) {
    if (!crowd_) return;
    const Vec3 here = a.transform().position();
    if (!usable(a)) {
        if (!a.offMeshReported_)
            log::error(
                "[navigation] '{}': agent not placed: radius and height must be positive, speed and "
                "acceleration not negative",
                a.gameObject().path());
        a.offMeshReported_ = true;
        return;
    }
    const int idx = crowd_->add(here, paramsOf(a));
    if (idx < 0) {
        if (!a.offMeshReported_)
            log::error(
                "[navigation] '{}': agent is off the navigation mesh at ({:.2f}, {:.2f}, {:.2f}); it stays "
                "where it is",
                a.gameObject().path(), here.x, here.y, here.z);
        a.offMeshReported_ = true;
        return;
    }
    a.offMeshReported_ = false;
    a.crowdIndex_ = idx;
    // This is the object's position, not the crowd's. If the crowd put the agent elsewhere on the
    // mesh, afterUpdate sees the difference and moves the object there.
    a.written_ = here;
    a.writtenVersion_ = a.transform().version();
    crowd_->setStopped(idx, a.stopped_);
    if (a.hasDestination_) crowd_->setDestination(idx, a.destination_);
    agentPlaced(a);
}

// Reports the crowd's position, which may differ from the transform's at this moment.
void NavigationSystem::agentPlaced(const NavMeshAgent& a) {
    if (placed_ && crowd_ && a.crowdIndex_ >= 0) placed_(a, crowd_->position(a.crowdIndex_));
}

// The latest surface to ask replaces the earlier one, and several requests before a build cost a
// single build.
void NavigationSystem::requestBuild(NavMeshSurface& surface) {
    surface_ = Ref<NavMeshSurface>(&surface);
    dirty_ = true;
}

// Disabling a surface that has been replaced changes nothing. Otherwise the mesh goes, and the
// scene's settings, if it has them, take over at the next build.
void NavigationSystem::surfaceDisabled(NavMeshSurface& surface) {
    if (surface_.get() != &surface) return;
    surface_.reset();
    dropMesh();
    dirty_ = sceneSettings_.has_value();
}

void NavigationSystem::addAgent(NavMeshAgent& a) {
    if (std::find(agents_.begin(), agents_.end(), Ref<NavMeshAgent>(&a)) == agents_.end())
        agents_.emplace_back(&a);
    a.crowdIndex_ = -1;
    // With a build due, placing now would be wasted: build() drops this crowd and places the
    // listed agents itself.
    if (crowd_ && !dirty_) place(a);
}

void NavigationSystem::removeAgent(NavMeshAgent& a) {
    if (a.crowdIndex_ >= 0 && crowd_) crowd_->remove(a.crowdIndex_);
    a.crowdIndex_ = -1;
    std::erase(agents_, Ref<NavMeshAgent>(&a));
}

void NavigationSystem::updateAgent(NavMeshAgent& a) {
    if (a.crowdIndex_ < 0 || !crowd_) return;
    crowd_->setParams(a.crowdIndex_, paramsOf(a));
    crowd_->setStopped(a.crowdIndex_, a.stopped_);
}

// May build on the spot, so a query can bear the cost of a whole build. Null means that nothing
// asked for a mesh or that the build failed.
NavMesh* NavigationSystem::mesh() {
    if (dirty_) build();
    return mesh_.get();
}

std::optional<Vec3> NavigationSystem::samplePosition(const Vec3& point, float maxDistance,
                                                     std::uint32_t areaMask) {
    NavMesh* m = mesh();
    if (!m) return std::nullopt;
    return m->samplePosition(point, maxDistance, areaMask);
}

Status NavigationSystem::writeObj(const std::filesystem::path& file) {
    NavMesh* m = mesh();
    if (!m)
        return Status::failure(
            "there is no navigation mesh (nothing asked for one, or it could not be built)");
    std::ofstream out(file, std::ios::binary);
    if (out) m->writeObj(out);
    // Closing flushes the last buffered data, so the check below also catches a write that fails
    // at the very end.
    out.close();
    if (!out) return Status::failure(fmt::format("cannot write {}", file.string()));
    return {};
}

// The order matters: outside moves go into the crowd first, then the crowd steps, then its
// positions go back to the transforms. Stepping first would overwrite an outside move with the
// crowd's old position. With dt 0 the step is skipped, but warps still reach the transforms.
void NavigationSystem::afterUpdate(double dt, double) {
    if (dirty_) build();
    if (!crowd_) return;
    std::erase_if(agents_, [](const Ref<NavMeshAgent>& r) { return !r; });
    for (const Ref<NavMeshAgent>& r : agents_) {
        NavMeshAgent* a = r.get();
        if (!a || !a->isActiveAndEnabled()) continue;
        if (a->crowdIndex_ < 0) {
            place(*a);
            continue;
        }
        // Moved by someone else since our last write: the agent goes there.
        if (a->transform().version() == a->writtenVersion_) continue;
        const Vec3 here = a->transform().position();
        // The version is acknowledged even if the position has hardly changed, so a change such as
        // a rotation is not examined again next frame.
        a->writtenVersion_ = a->transform().version();
        if (glm::distance(here, a->written_) > 1e-4f) {
            if (crowd_->warp(a->crowdIndex_, here)) {
                a->written_ = here;
                agentPlaced(*a);
            } else {
                // No mesh point took the warp, so the agent leaves the crowd instead of being
                // pulled back to its old place. place() then tries once more and reports the
                // failure.
                crowd_->remove(a->crowdIndex_);
                a->crowdIndex_ = -1;
                place(*a);
            }
        }
    }
    if (dt > 0.0) crowd_->update(float(dt));
    for (const Ref<NavMeshAgent>& r : agents_) {
        NavMeshAgent* a = r.get();
        if (!a || a->crowdIndex_ < 0) continue;
        const Vec3 p = crowd_->position(a->crowdIndex_);
        if (p == a->written_) continue;
        Transform& t = a->transform();
        t.setPosition(p);
        a->written_ = p;
        if (a->updateRotation) {
            // Face the way it walks; turns below half a degree wait until they add up.
            const Vec3 v = crowd_->velocity(a->crowdIndex_);
            // Below 0.1 units per second on the ground plane the direction is too unsteady to
            // face.
            if (v.x * v.x + v.z * v.z > 0.01f) {
                // Yaw 0 looks along -z: velocity (0, 0, -1) gives 0 degrees and (1, 0, 0) gives
                // -90.
                const float yaw = glm::degrees(std::atan2(-v.x, -v.z));
                // The remainder takes the short way round: from -179.9 to 179.8 the plain
                // difference is 359.7, but the turn is -0.3 and is left for later.
                if (std::abs(std::remainder(yaw - a->writtenYaw_, 360.0f)) > 0.5f) {
                    t.setRotation(eulerDeg(Vec3(0.0f, yaw, 0.0f)));
                    a->writtenYaw_ = yaw;
                }
            }
        }
        // Taken after both writes, so neither counts as an outside move next frame.
        a->writtenVersion_ = t.version();
    }
}

void NavigationSystem::onSceneLoaded(const nlohmann::json& settings) {
    sceneName_ = world ? world->activeSceneName() : std::string();
    sceneSettings_.reset();
    if (settings.is_object())
        if (auto it = settings.find("navigation"); it != settings.end()) {
            NavSettings s;
            if (Status st = readSettings(*it, s, sceneName_); !st)
                log::error("[navigation] {}", st.error());
            else
                sceneSettings_ = s;
        }
    // A surface that has already asked keeps its claim; the scene's settings stay in reserve for
    // when it is disabled.
    if (!surface_ && sceneSettings_) dirty_ = true;
}

// Forgetting the surface first means that its own later onDisable finds no match and does nothing.
// Agents still listed wait at index -1 for the next scene's mesh.
void NavigationSystem::onSceneUnloading() {
    surface_.reset();
    sceneSettings_.reset();
    dirty_ = false;
    dropMesh();
}

}  // namespace engine
