/*
 * Counts pickups and ends the run when the count equals the map's NumberItem, while _isShow lets
 * the level manager be told once.
 */
#include "game/manager/GameManager.h"
#include "game/manager/LevelManager.h"
#include "game/ui/UI_Energy.h"

void UI_Energy::Show() {
    if (_isShow) return;
    _isShow = true;
    LevelManager::Instance().StartShowEnergy();
}

void UI_Energy::UpdateEnergy() {
    ++NumberEnergy;
    if (NumberEnergy == LevelManager::Instance().MapPlay.NumberItem) GameManager::Instance().IsEndGame = true;
}
