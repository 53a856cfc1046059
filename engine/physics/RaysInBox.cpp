#include "engine/physics/RaysInBox.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

RaysInBox::RaysInBox(const Vec3& lo, const Vec3& hi, std::uint32_t layerMask)
    : system_(World::current() ? PhysicsSystem::of(*World::current()) : nullptr) {
    if (!system_) return;
    // The bodies found stay as they are found for every ray of the burst.
    system_->holdPoses();
    bodies_ = system_->bodiesIn(lo, hi, layerMask);
}

RaysInBox::~RaysInBox() {
    if (system_) system_->releasePoses();
}

bool RaysInBox::hitsNearer(const Vec3& origin, const Vec3& direction, float length, float within) const {
    return !bodies_.empty() && system_->bullet().rayHitsNearer(bodies_, origin, direction, length, within);
}

}  // namespace engine
