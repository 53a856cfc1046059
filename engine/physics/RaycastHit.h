#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;

/// One hit of a ray query. Weak handles: a hit may be kept after the struck object is gone.
struct RaycastHit {
    Ref<Collider> collider;
    Ref<GameObject> gameObject;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

}  // namespace engine
