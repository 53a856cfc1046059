#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class TypeRegistry;

/// Moves the first collider of its object by simulation (or, kinematic, by its transform).
class Rigidbody : public Component {
public:
    NR_COMPONENT(Rigidbody);

    float mass = 1.0f;
    float drag = 0.0f;  ///< per second; a drag of d leaves about e^-d of the speed after 1 s
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    /// A force for the next step, or (by mode) an impulse or a change of velocity at once.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;
    void setAngularVelocity(const Vec3& w);
    /// Applies changes of mass, drag, gravity or kinematic made by code.
    void refresh();

    /// The collider this body moves, if it has one.
    Collider* collider() const;

    static void Register(TypeRegistry& r);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;
    bool checkFinite(const Vec3& v, const char* what) const;

    // What was asked before the body existed, applied when it is made.
    Vec3 pendingVelocity_{0.0f};
    Vec3 pendingImpulse_{0.0f};
    bool hasPendingVelocity_ = false;
};

}  // namespace engine
