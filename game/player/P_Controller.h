#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "game/context/GameEnum.h"
#include "kit/base/SingletonGame.h"

namespace engine {
class CharacterMovement;
class FirstPersonCharacter;
class GameObject;
class Transform;
class TypeRegistry;
}  // namespace engine

class Enemy;
class P_Magnet;
class P_Protect;

/// The game's handle on the first-person player: the references other parts need, the walking
/// speed, placement and view angle, the moving test, and the death and revival state.
class P_Controller : public Brasko::SingletonGame<P_Controller> {
public:
    NR_COMPONENT(P_Controller);

    /// The speed above which the player counts as moving, world units per second.
    static constexpr float kMovingSpeed = 0.13f;
    /// Seconds of game time after a revival in which monsters cannot kill.
    static constexpr double kRebornGrace = 5.0;
    /// Seconds of game time the monsters stand still after a revival.
    static constexpr float kRebornHalt = 10.0f;

    GameEnum::ControllerType ControllerType = GameEnum::ControllerType::Mobile;
    float PitchSensitive = 1.0f;
    float YawSensitive = 1.0f;
    /// The player's camera; the grenade labels turn with it.
    engine::Ref<engine::GameObject> CameraPlayer;
    /// The body that walks, collides and turns.
    engine::Ref<engine::FirstPersonCharacter> Character;
    /// The source of the character's current velocity.
    engine::Ref<engine::CharacterMovement> CharacterMovement;
    engine::Ref<P_Magnet> Magnet;
    engine::Ref<P_Protect> Protect;
    /// The walking speed given at the start and after resets; doubled by the speed booster.
    float CurrentSpeed = 5.0f;
    /// A point in front of the player: magnetised items fly to it, grenades start there.
    engine::Ref<engine::GameObject> TargetPoint;

    /// True while the player is dead.
    bool IsDeath = false;

    float CurrentPitch() const { return _currentPitch; }
    float CurrentYaw() const { return _currentYaw; }
    /// The last place the player was put at or recorded as a checkpoint.
    engine::GameObject* CurrentCheckPoint() const { return _currentCheckPoint.get(); }
    /// True during the grace after a revival.
    bool IsRebornTime() const { return _isRebornTime; }

    bool IsMobile() const { return ControllerType == GameEnum::ControllerType::Mobile; }
    bool IsKeyboard() const { return ControllerType == GameEnum::ControllerType::Keyboard; }
    bool IsBlueStack() const { return ControllerType == GameEnum::ControllerType::BlueStack; }
    /// The character moves faster than kMovingSpeed.
    bool IsMoving() const;

    void Start() override;
    /// Takes the sensitivities in force and gives the character `CurrentSpeed`.
    void Init();

    /// The character's maximum walking speed; `CurrentSpeed` stays.
    void ChangeSpeed(float speed);
    void ResetToCurrentSpeed();
    /// Doubles `CurrentSpeed` for the rest of the scene and applies it.
    void BoosterSpeed();
    void BoosterMagnet();
    void BoosterProtect();

    /// Teleports the character to `t` and records `t` as the checkpoint.
    void SetPosition(engine::Transform& t);
    void SetCheckPoint(engine::Transform& p);
    /// The character's horizontal view angle, degrees.
    void SetBeginRotation(float beginYaw);

    /// Caught by a monster (`by`, when known): ignored while dead, after the win, in the revival
    /// grace or behind the shield; else the kill cue and the death notification (the banner, then
    /// the lose popup).
    void Death(Enemy* by = nullptr);
    /// The monster that caught the player, while dead by a catch and while it lives.
    Enemy* CaughtBy() const;
    /// Entered a death area: ignored only while dead or after the win; the lose popup at once.
    void DeathDirect();
    /// Alive again where the player fell, with a grace period; the monsters halt for a while.
    void Reborn();
    /// Waits out the revival grace.
    engine::Routine RebornRoutine();

    static void Register(engine::TypeRegistry& r);

private:
    float _currentPitch = 0.0f;
    float _currentYaw = 0.0f;
    engine::Ref<engine::GameObject> _currentCheckPoint;
    engine::Ref<Enemy> _caughtBy;
    bool _isRebornTime = false;
    engine::RoutineHandle _rebornRoutine;
};
