#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "kit/base/MonoBase.h"

namespace engine {
class Camera;
class GameObject;
class TypeRegistry;
}  // namespace engine

class Enemy;
class P_Controller;

/// What the player sees of their own death. Caught, the view turns to the monster that caught
/// them and lunges at it with a jolt, then keeps it in sight from outside the reach of every
/// monster while they move on behind the popups; in a death area the view falls. Only the camera
/// moves: the body stays where it died, and a revival gives the living view back.
class P_DeathView : public Brasko::MonoBase {
public:
    NR_COMPONENT(P_DeathView);

    engine::Ref<P_Controller> Controller;
    /// The camera it moves; the character's pitch is given back on revival.
    engine::Ref<engine::GameObject> CameraPlayer;
    /// What the player holds: lowered out of sight while dead.
    engine::Ref<engine::GameObject> Weapons;
    /// Seconds to turn to the monster, and when the lunge comes after the catch.
    float TurnTime = 0.4f;
    float LungeAt = 0.5f;
    /// How far the view lunges towards the monster, metres.
    float Lunge = 0.35f;
    /// The least distance from a monster's body to the eye, beyond the body's own radius, metres:
    /// its arms swing within it.
    float Reach = 0.8f;

    void Start() override;
    void LateUpdate() override;

    /// Seconds since the death, 0 while alive.
    float Elapsed() const { return _elapsed; }

    static void Register(engine::TypeRegistry& r);

private:
    void Begin(Enemy* caughtBy);
    void Caught(float dt);
    void Fall(float dt);
    void Restore();
    /// Moves `eye` out of every monster's reach, never through a wall.
    engine::Vec3 KeepClear(engine::Vec3 eye) const;
    /// A small shake that dies away after a jolt at `at` seconds.
    engine::Vec3 Shake(float at, float strength) const;

    bool _dead = false;
    bool _caught = false;
    float _elapsed = 0.0f;
    engine::Ref<Enemy> _caughtBy;
    engine::Vec3 _restPosition{0.0f};
    engine::Vec3 _weaponsRest{0.0f};
    engine::Quat _startRotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::Vec3 _eye{0.0f};
    float _fieldOfView = 60.0f;
};
