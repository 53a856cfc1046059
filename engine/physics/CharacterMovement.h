#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class CharacterMotor;
class Collider;
class TypeRegistry;

/// Walks its object as an upright capsule on the physics steps: slides along walls, climbs steps,
/// keeps to the ground, falls. The object's position is the capsule's bottom. A CapsuleCollider
/// on the same object (for triggers and for others' queries) is looked through by its own sweeps.
class CharacterMovement : public Component {
public:
    NR_COMPONENT(CharacterMovement);
    CharacterMovement();
    ~CharacterMovement() override;

    float maxWalkSpeed = 5.0f;
    float radius = 0.4f;
    float height = 1.8f;
    float stepHeight = 0.35f;
    float maxSlope = 50.0f;  ///< degrees
    float gravity = 20.0f;
    float jumpSpeed = 0.0f;  ///< 0: no jumping

    void setMaxWalkSpeed(float speed);
    /// Wanted motion in the object's own frame: x right, y forward; clamped to length 1.
    void setMoveAxes(const Vec2& axes);
    void jump() { jumpRequested_ = true; }
    /// Moves the character to `feet` at once and stops it; false (nothing moves) when not finite.
    bool teleport(const Vec3& feet);

    /// The motion of the last physics step, in world units per second.
    Vec3 velocity() const;
    bool isGrounded() const;
    /// The collider stood on after the last physics step; null while in the air.
    Collider* groundCollider() const;

    /// One physics step (called by the physics system).
    void physicsStep(float dt);

    static void Register(TypeRegistry& r);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void configure();
    std::unique_ptr<CharacterMotor> motor_;
    Vec2 axes_{0.0f};
    bool jumpRequested_ = false;
    std::uint64_t writtenVersion_ = ~0ull;
};

}  // namespace engine
