#include "tests/game/support/RunFakes.h"

#include "game/manager/GameManager.h"
#include "game/manager/LevelManager.h"
#include "game/player/P_Controller.h"

void P_Controller::Reborn() {
    ++RunFakes::RebornCalls;
    GameManager::Instance().IsEndGame = false;
}
