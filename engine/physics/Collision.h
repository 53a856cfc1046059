#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// What a collision hook is told about the other side. The pointers are valid during the hook.
struct Collision {
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Rigidbody* rigidbody = nullptr;  ///< null when the other side has no moving body
    Vec3 point{0.0f};                ///< a contact point (zero for an end of contact)
    Vec3 normal{0.0f};               ///< points from the other side towards the receiver
    Vec3 relativeVelocity{0.0f};     ///< the receiver's velocity minus the other side's
};

}  // namespace engine
