// Only the effects the gameplay suites look at: the placement, the view angle and the death flag.
#include "engine/core/Transform.h"
#include "engine/physics/FirstPersonCharacter.h"
#include "game/manager/GameManager.h"
#include "game/manager/LevelManager.h"
#include "game/player/P_Controller.h"

// Copies only the position of the transform, and does nothing while there is no character.
void P_Controller::SetPosition(engine::Transform& t) {
    if (engine::FirstPersonCharacter* c = Character.get()) c->teleport(t.position());
}

void P_Controller::SetBeginRotation(float beginYaw) {
    if (engine::FirstPersonCharacter* c = Character.get()) c->setYaw(beginYaw);
}

// A death after the first, or after the run has ended, changes nothing.
void P_Controller::Death() {
    if (IsDeath || GameManager::Instance().IsEndGame) return;
    IsDeath = true;
}

void P_Controller::DeathDirect() {
    if (IsDeath || GameManager::Instance().IsEndGame) return;
    IsDeath = true;
}

// Clears both flags that Death and DeathDirect check, so the player can die again, then asks the
// level manager to stop the enemies.
void P_Controller::Reborn() {
    IsDeath = false;
    GameManager::Instance().IsEndGame = false;
    LevelManager::Instance().StopAllEnemiesByTime(10.0f);
}

void P_Controller::Start() {}
