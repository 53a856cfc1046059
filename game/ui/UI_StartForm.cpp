/*
 * Switches the two mode intros on and off. The Chase panel waits for HideChase, which UI_Energy
 * calls, while the Hunter intro runs on a routine that ends in HideHunter.
 */
#include "game/ui/UI_StartForm.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/manager/LevelManager.h"
#include "game/ui/UI_Hunter.h"
#include "game/ui/UI_Timer.h"

namespace {
void setActive(const engine::Ref<engine::GameObject>& object, bool active) {
    // An unassigned panel is passed over, so a scene can do without either intro.
    if (object) object->setActive(active);
}
}  // namespace

void UI_StartForm::ShowChase() {
    setActive(PanelChase, true);
}

void UI_StartForm::HideChase() {
    setActive(PanelChase, false);
}

void UI_StartForm::ShowHunter() {
    setActive(PanelHunter, true);
    startRoutine(HideHunterRoutine());
}

void UI_StartForm::HideHunter() {
    setActive(PanelHunter, false);
    UI_Timer::Instance().StartTime();
}

engine::Routine UI_StartForm::HideHunterRoutine() {
    co_await engine::WaitForSeconds(0.2);
    // The number of enemies is read after the wait, not when the intro opens.
    UI_Hunter::Instance().Show(LevelManager::Instance().GetNumberEnemy());
    // This wait follows the first, so the clock starts about 5.2 s after ShowHunter.
    co_await engine::WaitForSeconds(5.0);
    HideHunter();
}

void UI_StartForm::Register(engine::TypeRegistry& r) {
    r.add<UI_StartForm>()
        .field("PanelChase", &UI_StartForm::PanelChase)
        .field("PanelHunter", &UI_StartForm::PanelHunter);
}
