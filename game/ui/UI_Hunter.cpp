/*
 * Counts kills against the total given to Show, which must come before the first kill: until then
 * the total is 0 and a single kill would count as the win.
 */
#include "game/ui/UI_Hunter.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/manager/GameManager.h"
#include "game/manager/LevelManager.h"
#include "game/popup/PopupWin.h"

void UI_Hunter::Show(int maxEnemy) {
    if (engine::GameObject* panel = Panel.get()) panel->setActive(true);
    _maxEnemy = maxEnemy;
    if (engine::ui::Text* text = TxtHunter.get()) text->setText("0/" + std::to_string(maxEnemy));
}

void UI_Hunter::UpdateEnemy() {
    ++TotalEnemy;
    if (engine::ui::Text* text = TxtHunter.get())
        text->setText(std::to_string(TotalEnemy) + "/" + std::to_string(_maxEnemy));
    // With 3 monsters the second kill starts the chase, as 2 == 3 - 1. With one monster it never
    // starts here, because the first kill already makes the count 1.
    if (TotalEnemy == _maxEnemy - 1) LevelManager::Instance().EnemyChase();
    if (TotalEnemy >= _maxEnemy) {
        GameManager::Instance().IsEndGame = true;
        PopupWin::Instance().Show();
    }
}

void UI_Hunter::Register(engine::TypeRegistry& r) {
    r.add<UI_Hunter>().field("Panel", &UI_Hunter::Panel).field("TxtHunter", &UI_Hunter::TxtHunter);
}
