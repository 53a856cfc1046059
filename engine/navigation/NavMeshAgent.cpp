/*
 * Passes an object's walking orders to the crowd that moves it, and remembers them while no crowd
 * can take them. crowdIndex_ decides the route: at 0 or above, calls go to the crowd under that
 * index; at -1, the destination and the stopped state wait in the fields until NavigationSystem
 * places the agent and hands them over. Enabling registers the agent with the system and disabling
 * takes it out.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {

// The lookup covers calls made before onEnable has cached the system.
NavigationSystem* NavMeshAgent::system() const {
    return system_ ? system_ : NavigationSystem::of(world());
}

// Without a crowd slot the target is kept for placement and the result is still false, so false
// alone does not mean the target was refused. In the crowd, a refused target leaves the old
// destination untouched.
bool NavMeshAgent::setDestination(const Vec3& target) {
    if (!isFinite(target)) {
        log::error("[navigation] '{}': destination ignored: it is not finite", gameObject().path());
        return false;
    }
    NavigationSystem* n = system();
    if (crowdIndex_ < 0 || !n || !n->crowd()) {
        destination_ = target;
        hasDestination_ = true;
        return false;
    }
    if (!n->crowd()->setDestination(crowdIndex_, target)) return false;
    destination_ = target;
    hasDestination_ = true;
    return true;
}

void NavMeshAgent::resetPath() {
    hasDestination_ = false;
    NavigationSystem* n = system();
    if (crowdIndex_ >= 0 && n && n->crowd()) n->crowd()->clearDestination(crowdIndex_);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0.0f;
    NavigationSystem* n = system();
    if (crowdIndex_ < 0 || !n || !n->crowd()) return glm::distance(transform().position(), destination_);
    return n->crowd()->remainingDistance(crowdIndex_);
}

bool NavMeshAgent::pathPending() const {
    NavigationSystem* n = system();
    return crowdIndex_ >= 0 && n && n->crowd() && n->crowd()->pathPending(crowdIndex_);
}

bool NavMeshAgent::hasPath() const {
    NavigationSystem* n = system();
    return crowdIndex_ >= 0 && n && n->crowd() && n->crowd()->hasPath(crowdIndex_);
}

void NavMeshAgent::setStopped(bool stopped) {
    stopped_ = stopped;
    NavigationSystem* n = system();
    if (crowdIndex_ >= 0 && n && n->crowd()) n->crowd()->setStopped(crowdIndex_, stopped);
}

// Assigning the speed field directly does not reach the crowd at once; updateAgent hands it a
// fresh set of parameters.
void NavMeshAgent::setSpeed(float s) {
    if (!std::isfinite(s) || s < 0.0f) {
        log::error("[navigation] '{}': speed {} ignored", gameObject().path(), s);
        return;
    }
    speed = s;
    if (NavigationSystem* n = system()) n->updateAgent(*this);
}

Vec3 NavMeshAgent::velocity() const {
    NavigationSystem* n = system();
    return crowdIndex_ >= 0 && n && n->crowd() ? n->crowd()->velocity(crowdIndex_) : Vec3(0.0f);
}

bool NavMeshAgent::warp(const Vec3& position) {
    if (!isFinite(position)) return false;
    NavigationSystem* n = system();
    if (crowdIndex_ < 0 || !n || !n->crowd()) {
        transform().setPosition(position);
        return false;
    }
    if (!n->crowd()->warp(crowdIndex_, position)) return false;
    // Read back from the crowd, since it may differ from the position asked for. The version is
    // taken after the transform is written, so afterUpdate does not mistake this move for an
    // outside one.
    written_ = n->crowd()->position(crowdIndex_);
    transform().setPosition(written_);
    writtenVersion_ = transform().version();
    n->agentPlaced(*this);
    return true;
}

void NavMeshAgent::onEnable() {
    system_ = NavigationSystem::of(world());
    if (system_) system_->addAgent(*this);
}

void NavMeshAgent::onDisable() {
    if (NavigationSystem* n = system()) n->removeAgent(*this);
}

void NavMeshAgent::Register(TypeRegistry& r) {
    r.add<NavMeshAgent>()
        .field("speed", &NavMeshAgent::speed)
        .field("acceleration", &NavMeshAgent::acceleration)
        .field("radius", &NavMeshAgent::radius)
        .field("height", &NavMeshAgent::height)
        .field("areaMask", &NavMeshAgent::areaMask)
        .field("updateRotation", &NavMeshAgent::updateRotation);
}

}  // namespace engine
