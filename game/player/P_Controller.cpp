#include "game/player/P_Controller.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/CharacterMovement.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "game/component/P_Magnet.h"
#include "game/manager/GameManager.h"
#include "game/manager/LevelManager.h"
#include "game/player/P_Callback.h"
#include "game/player/P_Protect.h"
#include "game/popup/PopupLose.h"
#include "game/utils/SoundUtils.h"

bool P_Controller::IsMoving() const {
    const engine::CharacterMovement* movement = CharacterMovement.get();
    return movement && glm::length(movement->velocity()) > kMovingSpeed;
}

void P_Controller::Start() {
    Init();
}

void P_Controller::Init() {
    _currentPitch = PitchSensitive;
    _currentYaw = YawSensitive;
    ResetToCurrentSpeed();
}

void P_Controller::ChangeSpeed(float speed) {
    if (engine::FirstPersonCharacter* c = Character.get()) c->setMaxWalkSpeed(speed);
}

void P_Controller::ResetToCurrentSpeed() {
    ChangeSpeed(CurrentSpeed);
}

void P_Controller::BoosterSpeed() {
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
    _currentCheckPoint = &p.gameObject();
}

void P_Controller::SetBeginRotation(float beginYaw) {
    if (engine::FirstPersonCharacter* c = Character.get()) c->setYaw(beginYaw);
}

void P_Controller::Death() {
    if (IsDeath || GameManager::Instance().IsEndGame || _isRebornTime) return;
    if (const P_Protect* shield = Protect.get(); shield && shield->IsProtect()) return;
    IsDeath = true;
    SoundUtils::Kill();
    P_Callback::Instance().PlayerDeathCallback.Invoke();
}

void P_Controller::DeathDirect() {
    if (IsDeath || GameManager::Instance().IsEndGame) return;
    IsDeath = true;
    SoundUtils::Kill();
    PopupLose::Instance().Show();
}

void P_Controller::Reborn() {
    _isRebornTime = true;
    IsDeath = false;
    GameManager::Instance().IsEndGame = false;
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
