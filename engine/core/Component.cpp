/*
 * Forwards a component's requests to its owner object and the owner's world, so owner_ must be set
 * before they are made.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return owner_->transform();
}

World& Component::world() const {
    return owner_->world();
}

void Component::setEnabled(bool enabled) {
    owner_->world().setComponentEnabled(*this, enabled);
}

RoutineHandle Component::startRoutine(Routine routine) {
    return owner_->world().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    // An empty handle (id 0) does nothing, and returns before owner_ is touched.
    if (handle) owner_->world().routines().stop(handle);
}

void Component::stopAllRoutines() {
    owner_->world().routines().stopAll(*this);
}

}  // namespace engine
