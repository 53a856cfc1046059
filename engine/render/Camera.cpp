#include "engine/render/Camera.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

void Camera::Register(TypeRegistry& r) {
    r.add<Camera>()
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("depth", &Camera::depth);
}

}  // namespace engine
