#include "tests/game/support/RunFakes.h"

#include "game/manager/GameManager.h"
#include "game/manager/LevelManager.h"
#include "game/player/P_Controller.h"

int LevelManager::GetNumberEnemy() const {
    return RunFakes::NumberEnemy;
}

void LevelManager::StartShowEnergy() {
    ++RunFakes::ShowEnergyCalls;
}

void LevelManager::EnemyChase() {
    ++RunFakes::EnemyChaseCalls;
}

void P_Controller::Reborn() {
    ++RunFakes::RebornCalls;
    // Counting alone would leave an ended game ended after the revival.
    GameManager::Instance().IsEndGame = false;
}
