#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Result.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class CharacterMovement;
class Collider;
class GameObject;
class RayQuery;
class Rigidbody;

/// The physics of a World: colliders and bodies in Bullet, stepped on the world's fixed steps,
/// then trigger and contact hooks, then the ray query components. Every live component of both
/// objects hears of a contact, the trigger's object first; a component switched off, or an object
/// destroyed or deactivated by an earlier hook, hears nothing more. A collider that is disabled or
/// destroyed ends its contacts at once.
class PhysicsSystem : public Subsystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    static PhysicsSystem* of(World& world);

    PhysicsWorld& bullet() { return bullet_; }
    const PhysicsWorld& bullet() const { return bullet_; }

    void fixedStep(double dt) override;
    void afterUpdate(double dt, double unscaledDt) override;
    void onSceneLoaded(const nlohmann::json& settings) override;
    void onSceneUnloading() override;

    /// Project settings: {"gravity": [x, y, z], "ignoreCollisions": [[layerA, layerB], ...]}.
    /// Read from the resource "project/physics" when the first collider appears.
    Status applySettings(const nlohmann::json& settings, std::string_view source);
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool layersCollide(int a, int b) const;
    /// The layers that objects on `layer` collide with.
    std::uint32_t collisionMask(int layer) const;

    std::vector<Collider*> overlapSphere(const Vec3& centre, float radius, std::uint32_t layerMask = ~0u,
                                         bool includeTriggers = true);
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                       std::uint32_t layerMask = ~0u, bool includeTriggers = false);
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                      std::uint32_t layerMask = ~0u, bool includeTriggers = false);
    std::vector<PhysicsWorld::BodyInBox> bodiesIn(const Vec3& lo, const Vec3& hi,
                                                  std::uint32_t layerMask = ~0u,
                                                  bool includeTriggers = false);

    Collider* colliderOf(PhysicsWorld::BodyId id) const;

    /// From `holdPoses()` until the matching `releasePoses()`, queries take the colliders of each
    /// layer as the first query on that layer found them, instead of looking at them again: for a
    /// burst of queries between which the caller moves and changes nothing. Nested holds end with
    /// the outermost. Outside a hold, a query looks only at the colliders its layers can meet.
    void holdPoses() { ++posesHeld_; }
    void releasePoses() {
        if (posesHeld_ > 0 && --posesHeld_ == 0) heldLayers_ = 0;
    }

    // Called by the physics components.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void rebuildCollider(Collider& c);
    void addCharacter(CharacterMovement& c);
    void removeCharacter(CharacterMovement& c);
    void addRayQuery(RayQuery& q);
    void removeRayQuery(RayQuery& q);

private:
    void ensureSettings();
    /// Brings the bodies of the colliders on the layers of `layers` (or last synced on them) up to
    /// date; the others wait for a later sync, which any fixed step makes.
    void syncToBullet(std::uint32_t layers = ~0u);
    /// Brings the bodies a query on `layers` can meet up to date, once per hold for each layer.
    void syncForQuery(std::uint32_t layers);
    void syncFromBullet();
    void dispatch(const std::vector<PhysicsWorld::ContactEvent>& events);
    void dispatchExit(Collider& gone, PhysicsWorld::BodyId otherId, bool trigger);
    void createBody(Collider& c);
    PhysicsWorld::BodyDesc describe(Collider& c, bool& ok);

    PhysicsWorld bullet_;
    std::unordered_map<PhysicsWorld::BodyId, Ref<Collider>> bodies_;
    std::vector<Ref<Collider>> colliders_;
    std::vector<Ref<CharacterMovement>> characters_;
    std::vector<Ref<RayQuery>> rayQueries_;
    std::array<std::uint32_t, 32> rows_;
    bool settingsLoaded_ = false;
    bool unloading_ = false;
    int posesHeld_ = 0;
    /// The layers whose colliders the current hold has taken.
    std::uint32_t heldLayers_ = 0;
};

}  // namespace engine
