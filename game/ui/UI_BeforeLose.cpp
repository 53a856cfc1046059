/*
 * Plays the interlude between being caught and the lose popup. Show raises the panel with the
 * matching portrait, starts the timed routine and clears the HUD; the routine then takes the panel
 * down and opens PopupLose.
 */
#include "game/ui/UI_BeforeLose.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/context/GameContext.h"
#include "game/popup/PopupLose.h"

void UI_BeforeLose::Show() {
    if (engine::GameObject* panel = Panel.get()) panel->setActive(true);
    if (const auto& owner = GameContext::CurrentMapOwner) {
        for (const engine::Ref<ScpSlot>& slot : MonsterList) {
            // Other portraits are not switched off here, so one that is already active would stay
            // up beside the match.
            if (ScpSlot* s = slot.get(); s && s->Id == owner->Id) {
                s->SetActive(true);
                break;
            }
        }
    }
    startRoutine(EndGameRoutine());
    for (const auto& object : HideList)
        if (object) object->setActive(false);
}

engine::Routine UI_BeforeLose::EndGameRoutine() {
    co_await engine::WaitForSeconds(2.0);
    if (engine::GameObject* panel = Panel.get()) panel->setActive(false);
    PopupLose::Instance().Show();
}

void UI_BeforeLose::Register(engine::TypeRegistry& r) {
    r.add<UI_BeforeLose>()
        .field("Panel", &UI_BeforeLose::Panel)
        .field("MonsterList", &UI_BeforeLose::MonsterList)
        .field("HideList", &UI_BeforeLose::HideList);
}
