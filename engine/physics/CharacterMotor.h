#pragma once

#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsWorld.h"

namespace engine {

/// An upright capsule moved by sweeps through a PhysicsWorld: it slides along walls, climbs steps,
/// snaps to the ground and falls. Its position is the bottom of the capsule (the feet).
class CharacterMotor {
public:
    struct Settings {
        float radius = 0.4f;
        float height = 1.8f;
        float stepHeight = 0.35f;
        float maxSlopeDeg = 50.0f;
        float gravity = 20.0f;
        float skin = 0.01f;  ///< distance kept from surfaces
        float terminalSpeed = 50.0f;
    };

    CharacterMotor(PhysicsWorld& world, const Settings& settings);

    void setSettings(const Settings& s) { settings_ = s; }
    const Settings& settings() const { return settings_; }
    /// The layers the capsule is stopped by, and its own body that the sweeps look through.
    void setCollision(std::uint32_t layerMask, PhysicsWorld::BodyId self) {
        mask_ = layerMask;
        self_ = self;
    }

    const glm::vec3& position() const { return position_; }
    /// Puts the capsule at `feet` at once, at rest; false (and nothing moves) when not finite.
    bool teleport(const glm::vec3& feet);

    /// One step: `walk` is the wanted horizontal velocity, `jumpSpeed` > 0 jumps when grounded.
    void step(float dt, const glm::vec3& walk, float jumpSpeed = 0.0f);

    /// The motion of the last step, in units per second.
    const glm::vec3& velocity() const { return velocity_; }
    bool grounded() const { return grounded_; }
    /// The body stood on after the last step; kNoBody while in the air.
    PhysicsWorld::BodyId ground() const { return grounded_ ? ground_ : PhysicsWorld::kNoBody; }
    glm::vec3 centre() const { return position_ + glm::vec3(0.0f, settings_.height * 0.5f, 0.0f); }

private:
    struct SlideResult {
        glm::vec3 position;
        bool hitGround = false;
        bool hitCeiling = false;
        PhysicsWorld::BodyId ground = PhysicsWorld::kNoBody;
    };
    SlideResult slide(glm::vec3 feet, glm::vec3 move, bool walking) const;
    bool sweepDown(const glm::vec3& feet, float distance, glm::vec3& landed,
                   PhysicsWorld::BodyId* ground = nullptr) const;
    void depenetrate();
    float minGroundNormalY() const;

    PhysicsWorld& world_;
    Settings settings_;
    std::uint32_t mask_ = 0xFFFFFFFFu;
    PhysicsWorld::BodyId self_ = PhysicsWorld::kNoBody;
    glm::vec3 position_{0.0f};
    glm::vec3 velocity_{0.0f};
    float verticalSpeed_ = 0.0f;
    bool grounded_ = false;
    PhysicsWorld::BodyId ground_ = PhysicsWorld::kNoBody;
};

}  // namespace engine
