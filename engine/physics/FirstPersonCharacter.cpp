/*
 * Turns player input into a view and a walk. Movement and jumps go straight to the
 * CharacterMovement on the same object, while look deltas add up until the next update applies
 * them. Yaw and pitch are held here in degrees and written out together, so they override
 * rotations set on the object or camera elsewhere.
 */
#include "engine/physics/FirstPersonCharacter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMovement.h"

namespace engine {

CharacterMovement* FirstPersonCharacter::movement() const {
    return gameObject().getComponent<CharacterMovement>();
}

// May run several times between updates: look deltas are summed, the latest move replaces the
// earlier one, and a jump is passed on once and then cleared.
void FirstPersonCharacter::setInput(const CharacterInput& input) {
    input_.move = input.move;
    input_.look += input.look;
    input_.jump = input_.jump || input.jump;
    // The walk reaches the movement now: the next physics step comes before the next update.
    if (CharacterMovement* m = movement()) {
        m->setMoveAxes(input_.move);
        if (input_.jump) m->jump();
    }
    input_.jump = false;
}

void FirstPersonCharacter::setYaw(float degrees) {
    if (!std::isfinite(degrees)) return;
    // Wraps into -180 to 180, so 270 becomes -90 and the angle cannot grow without bound.
    yaw_ = std::remainder(degrees, 360.0f);
    applyView();
}

void FirstPersonCharacter::setPitch(float degrees) {
    if (!std::isfinite(degrees)) return;
    // std::clamp requires minPitch to be no greater than maxPitch.
    pitch_ = std::clamp(degrees, minPitch, maxPitch);
    applyView();
}

void FirstPersonCharacter::setMaxWalkSpeed(float speed) {
    if (CharacterMovement* m = movement()) m->setMaxWalkSpeed(speed);
}

float FirstPersonCharacter::maxWalkSpeed() const {
    const CharacterMovement* m = movement();
    return m ? m->maxWalkSpeed : 0.0f;
}

bool FirstPersonCharacter::teleport(const Vec3& feet) {
    if (CharacterMovement* m = movement()) return m->teleport(feet);
    if (!isFinite(feet)) return false;
    transform().setPosition(feet);
    return true;
}

Vec3 FirstPersonCharacter::velocity() const {
    const CharacterMovement* m = movement();
    return m ? m->velocity() : Vec3(0.0f);
}

// Only yaw turns the object, so looking up or down does not tilt the walking direction.
void FirstPersonCharacter::applyView() {
    transform().setRotation(eulerDeg(Vec3(0.0f, yaw_, 0.0f)));
    if (GameObject* cam = camera.get()) cam->transform().setLocalRotation(eulerDeg(Vec3(pitch_, 0.0f, 0.0f)));
}

// Takes the starting angles from the scene, so the first look input continues from the placed
// view.
void FirstPersonCharacter::awake() {
    yaw_ = transform().eulerAngles().y;
    if (GameObject* cam = camera.get())
        pitch_ = std::clamp(cam->transform().localEulerAngles().x, minPitch, maxPitch);
}

void FirstPersonCharacter::update() {
    // Paused: neither the view nor the walk changes.
    if (world().time().timeScale > 0.0) {
        const Vec2 look = input_.look;
        if (std::isfinite(look.x) && std::isfinite(look.y) && (look.x != 0.0f || look.y != 0.0f)) {
            yaw_ = std::remainder(yaw_ - look.x * yawSensitivity, 360.0f);
            pitch_ = std::clamp(pitch_ + look.y * pitchSensitivity, minPitch, maxPitch);
            applyView();
        }
    }
    // Cleared even when paused, so look input gathered during a pause does not swing the view on
    // resuming.
    input_.look = Vec2(0.0f);
}

void FirstPersonCharacter::Register(TypeRegistry& r) {
    r.add<FirstPersonCharacter>()
        .field("camera", &FirstPersonCharacter::camera)
        .field("yawSensitivity", &FirstPersonCharacter::yawSensitivity)
        .field("pitchSensitivity", &FirstPersonCharacter::pitchSensitivity)
        .field("minPitch", &FirstPersonCharacter::minPitch)
        .field("maxPitch", &FirstPersonCharacter::maxPitch);
}

}  // namespace engine
