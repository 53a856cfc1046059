#pragma once
#include "engine/core/Handle.h"
#include "kit/base/SingletonGame.h"

namespace engine {
class FirstPersonCharacter;
class GameObject;
class Transform;
}  // namespace engine

/// The handle on the first-person player.
class P_Controller : public Brasko::SingletonGame<P_Controller> {
public:
    NR_COMPONENT(P_Controller);

    /// The body that walks, collides and turns.
    engine::Ref<engine::FirstPersonCharacter> Character;
    /// A point in front of the player: magnetised items fly to it.
    engine::Ref<engine::GameObject> TargetPoint;
    /// True while the player is dead.
    bool IsDeath = false;

    /// Teleports the character to `t` and records `t` as the checkpoint.
    void SetPosition(engine::Transform& t);
    /// The character's horizontal view angle, degrees.
    void SetBeginRotation(float beginYaw);
    /// Caught by a monster.
    void Death();
    /// Entered a death area.
    void DeathDirect();
    /// Alive again where the player fell, with a grace period; the monsters halt for a while.
    void Reborn();
};
