/*
 * Picks the view to draw from by scanning a world's cameras, and registers their settings as named
 * fields.
 */
#include "engine/render/Camera.h"

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

Camera* Camera::main(const World& world) {
    Camera* best = nullptr;
    // The strict comparison keeps the first camera found when depths tie.
    for (Camera* c : world.findObjectsOfType<Camera>())
        if (c->isActiveAndEnabled() && (!best || c->depth > best->depth)) best = c;
    return best;
}

void Camera::Register(TypeRegistry& r) {
    r.add<Camera>()
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth);
}

}  // namespace engine
