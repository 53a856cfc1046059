/*
 * Keeps the player's speed, look factors, checkpoint and death state, and passes movement changes
 * on to the character. Starting computes the look factors, which P_Input multiplies into each
 * frame's look input, and applies the walking speed. A death sets IsDeath, which P_DeathView polls
 * to pick its view by whether a catcher is known; Reborn clears that state and opens a timed
 * grace.
 */
#include "game/player/P_Controller.h"

#include <glm/geometric.hpp>

#include <tuple>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CharacterMovement.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "game/component/P_Magnet.h"
#include "game/enemy/Enemy.h"
#include "game/manager/GameManager.h"
#include "game/manager/LevelManager.h"
#include "game/player/P_Callback.h"
#include "game/player/P_Protect.h"
#include "game/popup/PopupLose.h"
#include "game/utils/Rumble.h"
#include "game/utils/SettingUtils.h"
#include "game/utils/SoundUtils.h"

bool P_Controller::IsMoving() const {
    const engine::CharacterMovement* movement = CharacterMovement.get();
    // The full velocity counts, vertical part included, so falling is moving too; without a
    // movement component the player counts as still.
    return movement && glm::length(movement->velocity()) > kMovingSpeed;
}

namespace {

/// The look's yaw and pitch factors: the character's own, times the player's sensitivity, with
/// up and down swapped when the player asked for it.
std::pair<float, float> lookFactors(float yawSensitive, float pitchSensitive) {
    const float sensitivity = SettingUtils::LookSensitivity();
    // With both factors 1 and a sensitivity of 0.5, inverted look gives yaw 0.5 and pitch -0.5.
    return {yawSensitive * sensitivity,
            pitchSensitive * sensitivity * (SettingUtils::IsInvertY() ? -1.0f : 1.0f)};
}

}  // namespace

void P_Controller::Start() {
    Init();
    // The settings popup can change the look during a run; the speed stays as it is.
    SettingUtils::SettingCallback.Add(
        this, [this] { std::tie(_currentYaw, _currentPitch) = lookFactors(YawSensitive, PitchSensitive); });
}

void P_Controller::Init() {
    std::tie(_currentYaw, _currentPitch) = lookFactors(YawSensitive, PitchSensitive);
    ResetToCurrentSpeed();
}

void P_Controller::ChangeSpeed(float speed) {
    if (engine::FirstPersonCharacter* c = Character.get()) c->setMaxWalkSpeed(speed);
}

void P_Controller::ResetToCurrentSpeed() {
    ChangeSpeed(CurrentSpeed);
}

void P_Controller::BoosterSpeed() {
    // Doublings stack: 5 becomes 10, then 20. Because the stored speed changes, a later
    // ResetToCurrentSpeed keeps the boost.
    CurrentSpeed *= 2.0f;
    ResetToCurrentSpeed();
}

void P_Controller::BoosterMagnet() {
    if (P_Magnet* m = Magnet.get()) m->ActiveMagnet();
}

void P_Controller::BoosterProtect() {
    if (P_Protect* p = Protect.get()) p->ActiveProtect();
}

void P_Controller::SetPosition(engine::Transform& t) {
    if (engine::FirstPersonCharacter* c = Character.get()) c->teleport(t.position());
    SetCheckPoint(t);
}

void P_Controller::SetCheckPoint(engine::Transform& p) {
    // Refers to the object itself, not a copy of its position, so the checkpoint moves if that
    // object does.
    _currentCheckPoint = &p.gameObject();
}

void P_Controller::SetBeginRotation(float beginYaw) {
    if (engine::FirstPersonCharacter* c = Character.get()) c->setYaw(beginYaw);
}

void P_Controller::Death(Enemy* by) {
    if (IsDeath || GameManager::Instance().IsEndGame || _isRebornTime) return;
    if (const P_Protect* shield = Protect.get(); shield && shield->IsProtect()) {
        Rumble::ShieldStrike();
        return;
    }
    // State comes before the notification: a repeated catch returns early, and handlers already
    // see the death and its catcher.
    IsDeath = true;
    Rumble::Caught();
    _caughtBy = by;
    SoundUtils::Kill();
    P_Callback::Instance().PlayerDeathCallback.Invoke();
}

Enemy* P_Controller::CaughtBy() const {
    return _caughtBy.get();
}

void P_Controller::DeathDirect() {
    if (IsDeath || GameManager::Instance().IsEndGame) return;
    IsDeath = true;
    // With no catcher, P_DeathView plays the fall instead of turning to a monster.
    _caughtBy.reset();
    SoundUtils::Kill();
    PopupLose::Instance().Show();
}

void P_Controller::Reborn() {
    _isRebornTime = true;
    IsDeath = false;
    _caughtBy.reset();
    // While this is set, both death methods return early and P_Input withholds mouse look.
    GameManager::Instance().IsEndGame = false;
    // A death area can kill during the grace. Revived at 0 s and again at 3 s, the first routine
    // would otherwise end the second grace at 5 s instead of 8.
    if (_rebornRoutine) stopRoutine(_rebornRoutine);
    _rebornRoutine = startRoutine(RebornRoutine());
    LevelManager::Instance().StopAllEnemiesByTime(kRebornHalt);
}

engine::Routine P_Controller::RebornRoutine() {
    co_await engine::WaitForSeconds(kRebornGrace);
    _isRebornTime = false;
}

void P_Controller::Register(engine::TypeRegistry& r) {
    r.add<P_Controller>()
        .field("ControllerType", &P_Controller::ControllerType)
        .field("PitchSensitive", &P_Controller::PitchSensitive)
        .field("YawSensitive", &P_Controller::YawSensitive)
        .field("CameraPlayer", &P_Controller::CameraPlayer)
        .field("Character", &P_Controller::Character)
        .field("CharacterMovement", &P_Controller::CharacterMovement)
        .field("Magnet", &P_Controller::Magnet)
        .field("Protect", &P_Controller::Protect)
        .field("CurrentSpeed", &P_Controller::CurrentSpeed)
        .field("TargetPoint", &P_Controller::TargetPoint)
        .handler("BoosterSpeed", &P_Controller::BoosterSpeed)
        .handler("BoosterMagnet", &P_Controller::BoosterMagnet)
        .handler("BoosterProtect", &P_Controller::BoosterProtect);
}
