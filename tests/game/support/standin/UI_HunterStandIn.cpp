/*
 * Counts kills against the maximum given to Show: with 3, the second starts the chase and the
 * third ends the run.
 */
#include "game/manager/GameManager.h"
#include "game/manager/LevelManager.h"
#include "game/ui/UI_Hunter.h"

void UI_Hunter::Show(int maxEnemy) {
    _maxEnemy = maxEnemy;
}

void UI_Hunter::UpdateEnemy() {
    ++TotalEnemy;
    if (TotalEnemy == _maxEnemy - 1) LevelManager::Instance().EnemyChase();
    if (TotalEnemy >= _maxEnemy) GameManager::Instance().IsEndGame = true;
}
