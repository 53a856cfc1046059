/*
 * Connects a game object to a CharacterMotor, which does the actual sweeping. Callers leave
 * walking axes and a jump request here, and each physics step turns them into a world-space
 * velocity, runs the motor and writes its position back to the transform. The motor is created on
 * first configuration, when a physics system exists; until then the queries report rest, no ground
 * and no collider.
 */
#include "engine/physics/CharacterMovement.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

CharacterMovement::CharacterMovement() = default;
CharacterMovement::~CharacterMovement() = default;

// A bad value is logged and the previous speed kept.
void CharacterMovement::setMaxWalkSpeed(float speed) {
    if (!std::isfinite(speed) || speed < 0.0f) {
        log::error("[physics] '{}': walking speed {} ignored", gameObject().path(), speed);
        return;
    }
    maxWalkSpeed = speed;
}

void CharacterMovement::setMoveAxes(const Vec2& axes) {
    if (!std::isfinite(axes.x) || !std::isfinite(axes.y)) {
        axes_ = Vec2(0.0f);
        return;
    }
    const float l = glm::length(axes);
    // Only longer input is shortened, so diagonal (1, 1) becomes about (0.71, 0.71) while a
    // half-pushed stick keeps its half speed.
    axes_ = l > 1.0f ? axes / l : axes;
}

bool CharacterMovement::teleport(const Vec3& feet) {
    if (!isFinite(feet)) {
        log::error("[physics] '{}': teleport to a non-finite position ignored", gameObject().path());
        return false;
    }
    transform().setPosition(feet);
    // The motor moves along with the transform so that its old velocity and grounded state are
    // dropped as well.
    if (motor_) motor_->teleport(feet);
    return true;
}

Vec3 CharacterMovement::velocity() const {
    return motor_ ? motor_->velocity() : Vec3(0.0f);
}

bool CharacterMovement::isGrounded() const {
    return motor_ && motor_->grounded();
}

Collider* CharacterMovement::groundCollider() const {
    if (!motor_ || motor_->ground() == PhysicsWorld::kNoBody) return nullptr;
    const PhysicsSystem* p = PhysicsSystem::of(world());
    return p ? p->colliderOf(motor_->ground()) : nullptr;
}

// Runs before every step, so edits to the public fields, the layer or the colliders take effect
// without further calls. An existing motor keeps its position and motion.
void CharacterMovement::configure() {
    PhysicsSystem* p = PhysicsSystem::of(world());
    if (!p) return;
    CharacterMotor::Settings s;
    s.radius = radius;
    s.height = height;
    s.stepHeight = stepHeight;
    s.maxSlopeDeg = maxSlope;
    s.gravity = gravity;
    if (!motor_) {
        motor_ = std::make_unique<CharacterMotor>(p->bullet(), s);
        motor_->teleport(transform().position());
    }
    motor_->setSettings(s);
    PhysicsWorld::BodyId self = PhysicsWorld::kNoBody;
    // The first solid collider with a body is the one the sweeps ignore; otherwise the capsule
    // would collide with its own object.
    for (Collider* c : gameObject().getComponents<Collider>())
        if (c->hasBody() && !c->isTrigger) {
            self = c->body();
            break;
        }
    motor_->setCollision(p->collisionMask(gameObject().layer()), self);
}

void CharacterMovement::physicsStep(float dt) {
    configure();
    if (!motor_) return;
    if (!(radius > 0.0f) || !(height > 0.0f) || !std::isfinite(radius) || !std::isfinite(height)) return;
    // Moved by someone else since our last step (a teleport through the transform): follow.
    const Vec3 here = transform().position();
    // The tolerance absorbs rounding in the transform round trip. Without it, tiny differences
    // would reset the vertical speed and grounded state at each step.
    if (glm::distance(here, motor_->position()) > 1e-4f || !isFinite(motor_->position()))
        motor_->teleport(here);
    const Quat yaw = transform().rotation();
    Vec3 forward = yaw * kForward, right = yaw * kRight;
    // Flattening and renormalising keeps a tilted object walking level and at full speed.
    forward.y = 0.0f;
    right.y = 0.0f;
    if (glm::length(forward) > 1e-4f) forward = glm::normalize(forward);
    if (glm::length(right) > 1e-4f) right = glm::normalize(right);
    const Vec3 walk = (right * axes_.x + forward * axes_.y) * maxWalkSpeed;
    motor_->step(dt, walk, jumpRequested_ ? jumpSpeed : 0.0f);
    // A request lasts for one executed step: asked for in mid-air, it is dropped instead of firing
    // on landing.
    jumpRequested_ = false;
    transform().setPosition(motor_->position());
}

void CharacterMovement::onEnable() {
    if (PhysicsSystem* p = PhysicsSystem::of(world())) {
        // The object may have moved while disabled, so a motor from an earlier enable restarts at
        // rest from the current position.
        if (motor_) motor_->teleport(transform().position());
        configure();
        p->addCharacter(*this);
    }
    // Reported here once, since physicsStep tests the same condition silently on each step.
    if (!(radius > 0.0f) || !(height > 0.0f) || !std::isfinite(radius) || !std::isfinite(height))
        log::error("[physics] '{}': CharacterMovement needs a positive radius and height; it will not move",
                   gameObject().path());
}

void CharacterMovement::onDisable() {
    if (PhysicsSystem* p = PhysicsSystem::of(world())) p->removeCharacter(*this);
}

void CharacterMovement::Register(TypeRegistry& r) {
    r.add<CharacterMovement>()
        .field("maxWalkSpeed", &CharacterMovement::maxWalkSpeed)
        .field("radius", &CharacterMovement::radius)
        .field("height", &CharacterMovement::height)
        .field("stepHeight", &CharacterMovement::stepHeight)
        .field("maxSlope", &CharacterMovement::maxSlope)
        .field("gravity", &CharacterMovement::gravity)
        .field("jumpSpeed", &CharacterMovement::jumpSpeed);
}

}  // namespace engine
