/*
 * Only ShowHunter acts, passing the level's enemy count to UI_Hunter, which needs it before kills
 * are counted.
 */
#include "engine/core/GameObject.h"
#include "game/manager/LevelManager.h"
#include "game/ui/UI_Hunter.h"
#include "game/ui/UI_StartForm.h"

void UI_StartForm::ShowChase() {}

void UI_StartForm::HideChase() {}

void UI_StartForm::ShowHunter() {
    UI_Hunter::Instance().Show(LevelManager::Instance().GetNumberEnemy());
}

void UI_StartForm::HideHunter() {}
