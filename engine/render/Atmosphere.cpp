/*
 * Picks the last active atmosphere in the world's list, or the caller's default when none is
 * active, and limits its values on reading so that the stored fields stay as they were set.
 */
#include "engine/render/Atmosphere.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

Environment Atmosphere::environment() const {
    Environment e;
    e.ambient = glm::clamp(ambientColor, Vec3(0.0f), Vec3(1.0f));
    e.fogColor = glm::clamp(fogColor, Vec3(0.0f), Vec3(1.0f));
    // A negative or broken density would turn the fog into a glare; none at all is allowed.
    e.fogDensity = std::isfinite(fogDensity) ? std::max(fogDensity, 0.0f) : 0.0f;
    return e;
}

Environment currentEnvironment(const World& world, const Environment& sceneDefault) {
    // Later matches overwrite earlier ones, so "newest" relies on the list being in creation
    // order.
    const Atmosphere* newest = nullptr;
    for (const Atmosphere* a : world.findObjectsOfType<Atmosphere>())
        if (a->isActiveAndEnabled()) newest = a;
    return newest ? newest->environment() : sceneDefault;
}

void Atmosphere::Register(TypeRegistry& r) {
    r.add<Atmosphere>()
        .field("ambientColor", &Atmosphere::ambientColor)
        .field("fogColor", &Atmosphere::fogColor)
        .field("fogDensity", &Atmosphere::fogDensity);
}

}  // namespace engine
