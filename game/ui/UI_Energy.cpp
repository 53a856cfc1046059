/*
 * Runs the collecting side of a Chase run. Show opens the counter, has LevelManager reveal the
 * items and takes down the intro; UpdateEnergy then counts items up to the level's number.
 */
#include "game/ui/UI_Energy.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/manager/GameManager.h"
#include "game/manager/LevelManager.h"
#include "game/popup/PopupWin.h"
#include "game/ui/UI_StartForm.h"

void UI_Energy::Show() {
    if (_isShow) return;
    _isShow = true;
    if (engine::GameObject* panel = Panel.get()) panel->setActive(true);
    // Fills the text before the first pickup: with 8 items required and none collected it reads
    // "0/8".
    ShowNumber();
    LevelManager::Instance().StartShowEnergy();
    UI_StartForm::Instance().HideChase();
}

void UI_Energy::UpdateEnergy() {
    ++NumberEnergy;
    ShowNumber();
    // Equality, not "at least": the win comes exactly once, with the last item.
    if (NumberEnergy == LevelManager::Instance().MapPlay.NumberItem) {
        // Set before the popup opens, so checks of IsEndGame, such as the one in UI_Marketing,
        // already see the run as over.
        GameManager::Instance().IsEndGame = true;
        PopupWin::Instance().Show();
    }
}

void UI_Energy::ShowNumber() {
    if (engine::ui::Text* text = TxtNumberEnergy.get())
        text->setText(std::to_string(NumberEnergy) + "/" +
                      std::to_string(LevelManager::Instance().MapPlay.NumberItem));
}

void UI_Energy::Register(engine::TypeRegistry& r) {
    r.add<UI_Energy>()
        .field("Panel", &UI_Energy::Panel)
        .field("TxtNumberEnergy", &UI_Energy::TxtNumberEnergy);
}
