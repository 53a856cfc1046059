#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Result.h"

namespace engine {

/// The shape of one collision body, in the body's own frame (already scaled).
struct PhysicsShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    glm::vec3 halfExtents{0.5f};
    float radius = 0.5f;
    float height = 2.0f;  ///< capsule: total height along local Y, caps included
    std::vector<glm::vec3> vertices;
    std::vector<std::uint32_t> indices;

    /// Empty when the shape can be built, else what is wrong with it.
    const char* problem() const;
};

enum class BodyMotion { Static, Kinematic, Dynamic };

/// How `addForce` treats its vector.
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

/// A Bullet collision world with fixed stepping, layer filtering, contact tracking and queries.
/// Bodies are named by ids; nothing of Bullet shows through this header.
class PhysicsWorld {
public:
    using BodyId = std::uint32_t;
    static constexpr BodyId kNoBody = 0;

    struct BodyDesc {
        PhysicsShape shape;
        BodyMotion motion = BodyMotion::Static;
        bool trigger = false;
        int layer = 0;
        float mass = 1.0f;
        float drag = 0.0f;
        float angularDrag = 0.05f;
        bool useGravity = true;
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        /// Bodies with the same non-zero owner never collide with each other (the parts of one
        /// moving object).
        std::uint32_t owner = 0;
    };

    struct ContactEvent {
        enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionExit };
        Kind kind;
        BodyId a;
        BodyId b;
        glm::vec3 point{0.0f};   ///< a contact point in world space (enter events)
        glm::vec3 normal{0.0f};  ///< contact normal pointing from b towards a
        glm::vec3 relativeVelocity{0.0f};
    };

    struct RayHit {
        BodyId body;
        glm::vec3 point;
        glm::vec3 normal;
        float distance;
    };

    struct SweepHit {
        BodyId body;
        float fraction;  ///< 0..1 along the sweep
        glm::vec3 point;
        glm::vec3 normal;
    };

    /// A body whose bounds reach into a box (see `bodiesIn`), with its volume where that is a box.
    struct BodyInBox {
        BodyId body;
        bool isBox;  ///< when set, `centre`, `rotation` and `halfExtents` give the volume exactly
        glm::vec3 centre{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 halfExtents{0.0f};
        /// The bounds the broadphase holds for it, which a ray must cross to be tried on it.
        glm::vec3 boundsLo{0.0f}, boundsHi{0.0f};
    };

    /// A pair a removed body was touching, so that the caller can report the separation.
    struct LostContact {
        BodyId other;
        bool trigger;
    };

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The new body, or why there is none: an unusable shape or a value that is not finite.
    Result<BodyId> createBody(const BodyDesc& desc);
    /// Removes the body; returns the bodies it was in contact with after the last step.
    std::vector<LostContact> destroyBody(BodyId id);
    bool exists(BodyId id) const;

    /// Moves a body at once; false when a value is not finite. A static body that is moved becomes
    /// kinematic for good. A kinematic body moved without `teleport` pushes what lies in its way.
    bool setPose(BodyId id, const glm::vec3& position, const glm::quat& rotation, bool teleport = false);
    glm::vec3 position(BodyId id) const;
    glm::quat rotation(BodyId id) const;
    BodyMotion motion(BodyId id) const;
    bool isTrigger(BodyId id) const;
    int layer(BodyId id) const;

    void setLayer(BodyId id, int layer);
    /// Row l: the layers that layer l collides with.
    void setLayerMatrix(const std::array<std::uint32_t, 32>& rows);
    const std::array<std::uint32_t, 32>& layerMatrix() const { return layerRows_; }

    /// Dynamic bodies only; false when the value is not finite.
    bool setLinearVelocity(BodyId id, const glm::vec3& v);
    glm::vec3 linearVelocity(BodyId id) const;
    bool setAngularVelocity(BodyId id, const glm::vec3& w);
    glm::vec3 angularVelocity(BodyId id) const;
    bool addForce(BodyId id, const glm::vec3& f, ForceMode mode);
    void setMass(BodyId id, float mass);
    void setDrag(BodyId id, float drag, float angularDrag);
    void setUseGravity(BodyId id, bool useGravity);
    void setGravity(const glm::vec3& g);

    /// One fixed step; then `events()` holds what changed.
    void step(float dt);
    const std::vector<ContactEvent>& events() const { return events_; }
    /// Dynamic bodies whose state became non-finite in the last step; they were put back.
    const std::vector<BodyId>& resetBodies() const { return resetBodies_; }

    std::vector<BodyId> overlapSphere(const glm::vec3& centre, float radius, std::uint32_t layerMask,
                                      bool includeTriggers) const;
    /// Every hit along the ray, nearest first.
    std::vector<RayHit> raycastAll(const glm::vec3& origin, const glm::vec3& direction, float length,
                                   std::uint32_t layerMask, bool includeTriggers) const;
    /// The bodies on the layers whose bounds reach into the box: nothing inside the box (a ray, an
    /// overlap) can meet any other.
    std::vector<BodyInBox> bodiesIn(const glm::vec3& lo, const glm::vec3& hi, std::uint32_t layerMask,
                                    bool includeTriggers) const;
    /// Whether `raycastAll` from `origin` along `direction` for `length` would find a hit nearer than
    /// `within`, when `bodies` (from `bodiesIn` since the last change) hold every body the ray can
    /// meet: the same tests on each of them, without the walk through the broadphase, and none at
    /// all where the ray runs from well outside a box through its core nearer than `within`.
    bool rayHitsNearer(const std::vector<BodyInBox>& bodies, const glm::vec3& origin,
                       const glm::vec3& direction, float length, float within) const;
    /// The first solid (non-trigger) hit of an upright capsule moved from `from` to `to`; hits whose
    /// normal faces along the motion are ignored, so a capsule touching a wall can leave it.
    std::optional<SweepHit> sweepCapsule(float radius, float height, const glm::vec3& from,
                                         const glm::vec3& to, std::uint32_t layerMask, BodyId ignore) const;
    /// As `sweepCapsule` for an upright cylinder of total `height` centred on the points: a flat
    /// bottom that finds the ground under a body standing over an edge.
    std::optional<SweepHit> sweepCylinder(float radius, float height, const glm::vec3& from,
                                          const glm::vec3& to, std::uint32_t layerMask, BodyId ignore) const;
    /// How to push an upright capsule at `position` out of the deepest solid body it penetrates
    /// (zero when free).
    glm::vec3 capsulePenetration(float radius, float height, const glm::vec3& position,
                                 std::uint32_t layerMask, BodyId ignore) const;

    std::size_t bodyCount() const;

private:
    /// Puts a dynamic body whose state went non-finite back where it last was, at rest.
    void recoverNonFiniteBodies();
    /// Compares this step's touching pairs with the last step's into enter, stay and exit events.
    void diffContacts();
    struct Impl;
    std::optional<SweepHit> sweep(const void* convexShape, const glm::vec3& from, const glm::vec3& to,
                                  std::uint32_t layerMask, BodyId ignore) const;
    std::unique_ptr<Impl> impl_;
    std::array<std::uint32_t, 32> layerRows_;
    std::vector<ContactEvent> events_;
    std::vector<BodyId> resetBodies_;
};

}  // namespace engine
