/*
 * Steers agents over a NavMesh with a DetourCrowd hidden behind stable slot indices. A Slot keeps
 * what the caller asked for (parameters, destination, stopped flag), so rebuild() can throw the
 * crowd away and refill a larger one without the caller noticing a change of index. Points are
 * snapped to the mesh by nearest() before they reach the crowd, and parameters go through
 * applyParams(), which picks a query filter for the agent's area mask. update() advances the
 * simulation, and the getters read the result straight from the crowd's agents.
 */
#include "engine/navigation/NavCrowd.h"

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/navigation/NavMesh.h"

namespace engine {
namespace {

// A target that moved less than this since its path was found slides the path's end instead of
// searching again; DetourCrowd's own replanning keeps the path sound over time.
constexpr float kSlideTarget = 1.0f;

glm::vec3 vec(const float* p) {
    return {p[0], p[1], p[2]};
}
bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

NavCrowd::NavCrowd(NavMesh& mesh, int capacity) : mesh_(mesh) {
    rebuild(std::max(capacity, 8), 1.0f);
}

NavCrowd::~NavCrowd() {
    dtFreeCrowd(crowd_);
}

// Returns the crowd filter for a mask, making it on first use. The index in filterMasks_ is also
// Detour's filter index, so the two must grow together. When Detour's filter table is full the
// answer is 0, the filter for all areas that rebuild() registers first.
int NavCrowd::filterFor(std::uint32_t areaMask) {
    areaMask &= 0xffffu;
    for (std::size_t i = 0; i < filterMasks_.size(); ++i)
        if (filterMasks_[i] == areaMask) return int(i);
    if (filterMasks_.size() >= DT_CROWD_MAX_QUERY_FILTER_TYPE) return 0;
    filterMasks_.push_back(areaMask);
    const int i = int(filterMasks_.size() - 1);
    dtQueryFilter* filter = crowd_->getEditableFilter(i);
    filter->setIncludeFlags((unsigned short)areaMask);
    filter->setExcludeFlags(0);
    // Each Detour filter has its own cost table, so the mesh's costs are copied into every new
    // one.
    for (int area = 0; area < 16; ++area) filter->setAreaCost(area, mesh_.settings().areaCost(area));
    return i;
}

// Detour fixes the agent count and the largest radius at init, so growing means a new crowd.
// Positions are read before the old crowd is freed; velocities and found paths are lost, and
// place() asks for the paths again. Slot indices stay while `dt` changes.
void NavCrowd::rebuild(int capacity, float maxRadius) {
    std::vector<glm::vec3> positions(slots_.size());
    for (std::size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].used && slots_[i].dt >= 0) positions[i] = vec(crowd_->getAgent(slots_[i].dt)->npos);
    dtFreeCrowd(crowd_);
    crowd_ = dtAllocCrowd();
    crowd_->init(capacity, maxRadius, mesh_.detour());
    capacity_ = capacity;
    maxRadius_ = maxRadius;
    // The new crowd starts with default filters. Registering the masks again in their old order
    // gives each the index it had.
    const std::vector<std::uint32_t> masks = std::move(filterMasks_);
    filterMasks_.clear();
    filterFor(0xffffu);
    for (std::uint32_t m : masks) filterFor(m);
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (!s.used) continue;
        s.dt = -1;
        place(s, positions[i]);
    }
}

// Snaps a point to the closest polygon the mask allows, within kPlacementReach on each axis. A
// reference of 0 means none was found, and that miss is cached like a hit.
bool NavCrowd::nearest(const glm::vec3& p, std::uint32_t areaMask, std::uint32_t& ref, glm::vec3& out) const {
    if (!finite(p)) return false;
    if (cacheValid_ && cachePoint_ == p && cacheMask_ == areaMask) {
        ref = cacheRef_;
        out = cacheNearest_;
        return ref != 0;
    }
    dtQueryFilter filter;
    filter.setIncludeFlags((unsigned short)(areaMask & 0xffffu));
    filter.setExcludeFlags(0);
    const float ext[3] = {kPlacementReach, kPlacementReach, kPlacementReach};
    dtPolyRef r = 0;
    // Starting from the point itself keeps `out` defined when no polygon is found.
    float n[3] = {p.x, p.y, p.z};
    if (dtStatusFailed(mesh_.query()->findNearestPoly(&p.x, ext, &filter, &r, n))) r = 0;
    cacheValid_ = true;
    cachePoint_ = p;
    cacheMask_ = areaMask;
    cacheRef_ = r;
    cacheNearest_ = vec(n);
    ref = r;
    out = cacheNearest_;
    return r != 0;
}

// Builds the whole parameter set from the slot, since Detour replaces all of it at once. The
// ranges scale with the radius: 0.5 gives a collision query range of 6 and a path optimisation
// range of 15. Needs a valid `s.dt`.
void NavCrowd::applyParams(const Slot& s) {
    dtCrowdAgentParams p{};
    p.radius = s.params.radius;
    p.height = s.params.height;
    p.maxAcceleration = s.params.acceleration;
    p.maxSpeed = s.stopped ? 0.0f : s.params.speed;
    p.collisionQueryRange = s.params.radius * 12.0f;
    p.pathOptimizationRange = s.params.radius * 30.0f;
    p.separationWeight = 2.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO | DT_CROWD_SEPARATION;
    // Visibility shortcuts are straight rays that know no cost: an agent that may enter a dear
    // area keeps to the corridor its costed search found.
    if (!mayEnterDearArea(s.params.areaMask)) p.updateFlags |= DT_CROWD_OPTIMIZE_VIS;
    if (!s.stopped) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = (unsigned char)filterFor(s.params.areaMask);
    p.userData = nullptr;
    crowd_->updateAgentParameters(s.dt, &p);
}

// True when the mask lets in at least one area that costs more than 1: with area 2 at cost 3, mask
// 0b101 gives true and 0b011 gives false if the other areas cost 1.
bool NavCrowd::mayEnterDearArea(std::uint32_t areaMask) const {
    for (int area = 0; area < 16; ++area)
        if ((areaMask >> area & 1u) && mesh_.settings().areaCost(area) > 1.0f) return true;
    return false;
}

// Puts a slot's agent into the crowd and restores its destination. On failure `s.dt` is left as it
// was, so callers make it -1 beforehand.
bool NavCrowd::place(Slot& s, const glm::vec3& position) {
    std::uint32_t ref = 0;
    glm::vec3 onMesh;
    if (!nearest(position, s.params.areaMask, ref, onMesh)) return false;
    dtCrowdAgentParams p{};
    p.radius = s.params.radius;
    p.height = s.params.height;
    p.maxSpeed = 0.0f;
    p.pathOptimizationRange = s.params.radius * 30.0f;
    p.collisionQueryRange = s.params.radius * 12.0f;
    int dt = crowd_->addAgent(&onMesh.x, &p);
    if (dt < 0) return false;
    s.dt = dt;
    applyParams(s);
    if (s.hasTarget) {
        std::uint32_t tref = 0;
        glm::vec3 t;
        // The slot keeps the target as the caller gave it, so it is snapped again here to get a
        // polygon reference.
        if (nearest(s.target, s.params.areaMask, tref, t)) crowd_->requestMoveTarget(dt, tref, &t.x);
    }
    return true;
}

int NavCrowd::add(const glm::vec3& position, const AgentParams& params) {
    if (!finite(position)) return -1;
    std::uint32_t ref = 0;
    glm::vec3 onMesh;
    // Tested before anything grows, so a point off the mesh does not cost a rebuild.
    if (!nearest(position, params.areaMask, ref, onMesh)) return -1;
    // One rebuild serves both needs. In a crowd of 64 the 65th agent doubles the capacity to 128;
    // an agent of radius 1.5 where the limit is 1 raises only the radius.
    if (active_ >= capacity_ || params.radius > maxRadius_)
        rebuild(active_ >= capacity_ ? capacity_ * 2 : capacity_, std::max(maxRadius_, params.radius));
    // The first free slot is reused, so the index of a removed agent may later name another one.
    std::size_t index = 0;
    while (index < slots_.size() && slots_[index].used) ++index;
    if (index == slots_.size()) slots_.emplace_back();
    Slot& s = slots_[index];
    s = Slot{};
    s.used = true;
    s.params = params;
    if (!place(s, position)) {
        s.used = false;
        return -1;
    }
    ++active_;
    return int(index);
}

void NavCrowd::remove(int agent) {
    if (!valid(agent)) return;
    Slot& s = slots_[std::size_t(agent)];
    if (s.dt >= 0) crowd_->removeAgent(s.dt);
    // The emptied slot stays in the vector, because erasing it would shift the indices of the
    // agents behind it.
    s = Slot{};
    --active_;
}

void NavCrowd::setParams(int agent, const AgentParams& params) {
    if (!valid(agent)) return;
    Slot& s = slots_[std::size_t(agent)];
    s.params = params;
    // The slot already holds the new parameters, so the rebuild applies them through place() and
    // nothing is left to do after it.
    if (params.radius > maxRadius_) {
        rebuild(capacity_, params.radius);
        return;
    }
    if (s.dt >= 0) applyParams(s);
}

bool NavCrowd::warp(int agent, const glm::vec3& position) {
    if (!valid(agent)) return false;
    Slot& s = slots_[std::size_t(agent)];
    std::uint32_t ref = 0;
    glm::vec3 onMesh;
    if (!nearest(position, s.params.areaMask, ref, onMesh)) return false;
    // The new point is known to be on the mesh by now; a bad one has returned earlier and left the
    // agent where it was. Adding the agent afresh drops its velocity and path.
    if (s.dt >= 0) crowd_->removeAgent(s.dt);
    s.dt = -1;
    return place(s, position);
}

bool NavCrowd::setDestination(int agent, const glm::vec3& target) {
    if (!valid(agent)) return false;
    Slot& s = slots_[std::size_t(agent)];
    std::uint32_t ref = 0;
    glm::vec3 onMesh;
    if (!nearest(target, s.params.areaMask, ref, onMesh)) return false;
    s.hasTarget = true;
    s.target = target;
    // With no agent in the crowd the destination just waits in the slot, and place() requests it
    // later.
    if (s.dt < 0) return true;
    dtCrowdAgent* ag = crowd_->getEditableAgent(s.dt);
    const float moved = glm::distance(vec(ag->targetPos), onMesh);
    switch (ag->targetState) {
        case DT_CROWDAGENT_TARGET_VALID:
            if (moved < 1e-4f) return true;
            // A partial path ends short of its target, so its end cannot be slid to the new point.
            // The slide runs along the mesh surface and may stop at a wall, hence the check that
            // it arrived. Each success moves `targetPos` too, so a target that walks 0.3 per call
            // can be followed for long without a search.
            if (moved < kSlideTarget && !ag->partial) {
                const dtQueryFilter* filter = crowd_->getFilter(ag->params.queryFilterType);
                if (ag->corridor.moveTargetPosition(&onMesh.x, mesh_.query(), filter) &&
                    glm::distance(vec(ag->corridor.getTarget()), onMesh) < 0.01f) {
                    dtVcopy(ag->targetPos, &onMesh.x);
                    ag->targetRef = ag->corridor.getLastPoly();
                    return true;
                }
            }
            break;
        // Here `targetPos` stays at the requested point, so small moves add up: at 0.3 per call
        // the offsets are 0.3, 0.6 and 0.9, and the fourth call, at 1.2, asks for a new search.
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
            // Let the search that is under way finish; it is for a point close by.
            if (moved < kSlideTarget) return true;
            break;
        default:
            break;
    }
    crowd_->requestMoveTarget(s.dt, ref, &onMesh.x);
    return true;
}

void NavCrowd::clearDestination(int agent) {
    if (!valid(agent)) return;
    Slot& s = slots_[std::size_t(agent)];
    s.hasTarget = false;
    if (s.dt >= 0) crowd_->resetMoveTarget(s.dt);
}

void NavCrowd::setStopped(int agent, bool stopped) {
    if (!valid(agent)) return;
    Slot& s = slots_[std::size_t(agent)];
    if (s.stopped == stopped) return;
    s.stopped = stopped;
    if (s.dt < 0) return;
    applyParams(s);
    if (stopped) {
        dtCrowdAgent* ag = crowd_->getEditableAgent(s.dt);
        // A top speed of 0 alone would let the agent brake within its acceleration limit, about
        // 0.44 s from 3.5 at 8; clearing the velocities halts it now.
        dtVset(ag->vel, 0, 0, 0);
        dtVset(ag->dvel, 0, 0, 0);
        dtVset(ag->nvel, 0, 0, 0);
    }
}

void NavCrowd::update(float dt) {
    // Written as a negated comparison so that NaN is turned away as well.
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    crowd_->update(std::min(dt, 0.1f), nullptr);
    cacheValid_ = false;
}

glm::vec3 NavCrowd::position(int agent) const {
    if (!valid(agent) || slots_[std::size_t(agent)].dt < 0) return glm::vec3(0.0f);
    return vec(crowd_->getAgent(slots_[std::size_t(agent)].dt)->npos);
}

glm::vec3 NavCrowd::velocity(int agent) const {
    if (!valid(agent) || slots_[std::size_t(agent)].dt < 0) return glm::vec3(0.0f);
    return vec(crowd_->getAgent(slots_[std::size_t(agent)].dt)->vel);
}

// A partial path counts too, so true does not mean that the destination can be reached.
bool NavCrowd::hasPath(int agent) const {
    if (!valid(agent) || slots_[std::size_t(agent)].dt < 0) return false;
    return crowd_->getAgent(slots_[std::size_t(agent)].dt)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

bool NavCrowd::pathPending(int agent) const {
    if (!valid(agent) || slots_[std::size_t(agent)].dt < 0) return false;
    const unsigned char st = crowd_->getAgent(slots_[std::size_t(agent)].dt)->targetState;
    return st == DT_CROWDAGENT_TARGET_REQUESTING || st == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           st == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

// Adds up the straight pieces between the corners Detour has worked out. From (0,0,0) over (3,0,0)
// to an end at (3,0,4) that is 3 + 4 = 7. An agent with no destination, or whose search failed,
// gets 0, the same as one that has arrived.
float NavCrowd::remainingDistance(int agent) const {
    if (!valid(agent)) return 0.0f;
    const Slot& s = slots_[std::size_t(agent)];
    if (!s.hasTarget || s.dt < 0) return 0.0f;
    const dtCrowdAgent* ag = crowd_->getAgent(s.dt);
    const glm::vec3 pos = vec(ag->npos);
    if (pathPending(agent)) return glm::distance(pos, vec(ag->targetPos));
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) return 0.0f;
    float d = 0.0f;
    glm::vec3 prev = pos;
    for (int i = 0; i < ag->ncorners; ++i) {
        const glm::vec3 c = vec(&ag->cornerVerts[i * 3]);
        d += glm::distance(prev, c);
        prev = c;
    }
    // Detour keeps only the next few corners. When the last is not the path's end, the rest is
    // taken as a straight line, so on a winding path the result is too short until the agent gets
    // closer.
    if (ag->ncorners == 0 || !(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END))
        d += glm::distance(prev, vec(ag->corridor.getTarget()));
    return d;
}

}  // namespace engine
