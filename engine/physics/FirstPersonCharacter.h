#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/CharacterInput.h"

namespace engine {

class CharacterMovement;
class GameObject;
class TypeRegistry;

/// The player's view and walking: turns its object by yaw and its camera by pitch from the look
/// input, and hands the walking input to the CharacterMovement of the same object.
class FirstPersonCharacter : public Component {
public:
    NR_COMPONENT(FirstPersonCharacter);

    Ref<GameObject> camera;       ///< pitched about its local X axis; may be none
    float yawSensitivity = 1.0f;  ///< degrees per unit of look input
    float pitchSensitivity = 1.0f;
    float minPitch = -85.0f;
    float maxPitch = 85.0f;

    /// This frame's input; the look delta is used once.
    void setInput(const CharacterInput& input);
    const CharacterInput& input() const { return input_; }

    float yaw() const { return yaw_; }
    void setYaw(float degrees);
    float pitch() const { return pitch_; }
    void setPitch(float degrees);

    void setMaxWalkSpeed(float speed);
    float maxWalkSpeed() const;
    /// Moves the character to a world position at once.
    bool teleport(const Vec3& feet);
    Vec3 velocity() const;
    CharacterMovement* movement() const;

    static void Register(TypeRegistry& r);

protected:
    void awake() override;
    void update() override;

private:
    void applyView();
    CharacterInput input_;
    float yaw_ = 0.0f;
    float pitch_ = 0.0f;
};

}  // namespace engine
