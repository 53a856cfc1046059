/*
 * Sets each portrait by comparing its id with the current owner's each time the component is
 * enabled; with no owner, none is shown.
 */
#include "game/ui/UI_MonsterPortrait.h"

#include "engine/core/TypeRegistry.h"
#include "game/context/GameContext.h"

void UI_MonsterPortrait::OnEnable() {
    const auto& owner = GameContext::CurrentMapOwner;
    for (const engine::Ref<ScpSlot>& slot : MonsterList)
        if (ScpSlot* s = slot.get()) s->SetActive(owner && s->Id == owner->Id);
}

void UI_MonsterPortrait::Register(engine::TypeRegistry& r) {
    r.add<UI_MonsterPortrait>().field("MonsterList", &UI_MonsterPortrait::MonsterList);
}
