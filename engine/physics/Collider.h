#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Rigidbody;
class TypeRegistry;
class PhysicsSystem;

/// What a collider contributes to a navigation mesh.
enum class NavRole : int { None = 0, Walkable = 1, Obstacle = 2 };

/// A collision volume that follows its object: static until the object moves, then kinematic;
/// driven by a Rigidbody on the same object when there is one.
class Collider : public Component {
public:
    NR_COMPONENT(Collider);

    bool isTrigger = false;
    Vec3 center{0.0f};  ///< offset in the object's own frame
    NavRole navigation = NavRole::None;
    int navArea = 0;  ///< area id (0..15) of walkable surfaces; area 0 is matched by mask 1
    /// What the ground is made of where one stands on it ("asphalt", "snow", ...); empty: unsaid.
    std::string surface;

    /// The shape at `scale` (the object's world scale), in the frame of the collider's centre.
    virtual PhysicsShape shape(const Vec3& scale) const = 0;
    /// The shape's own fields in brief: a change means the body must be built again.
    virtual Vec4 shapeFields() const = 0;

    /// The Rigidbody that drives this collider, if any.
    Rigidbody* attachedRigidbody() const;
    bool hasBody() const { return body_ != PhysicsWorld::kNoBody; }
    PhysicsWorld::BodyId body() const { return body_; }
    /// The world position of the collider's centre.
    Vec3 worldCenter() const;
    /// Rebuilds the collision body after its fields were changed by code.
    void refresh();

    static void Register(TypeRegistry& r);

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;
    PhysicsWorld::BodyId body_ = PhysicsWorld::kNoBody;
    std::uint64_t syncedVersion_ = ~0ull;
    Vec3 syncedScale_{1.0f};
    int syncedLayer_ = 0;
    Vec4 syncedFields_{0.0f};
    Vec3 syncedCenter_{0.0f};
    bool syncedTrigger_ = false;
    bool moved_ = false;  // has moved since it was made: kinematic from then on
};

}  // namespace engine
