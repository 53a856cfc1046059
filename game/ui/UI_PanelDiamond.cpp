/*
 * Shows the stored money and passes changes on to GameModels. The panel keeps no copy of the
 * total, so each display reads it again.
 */
#include "game/ui/UI_PanelDiamond.h"

#include "engine/core/TypeRegistry.h"
#include "game/saved/GameModels.h"

void UI_PanelDiamond::Start() {
    ShowMoney();
}

void UI_PanelDiamond::OnEnable() {
    ShowMoney();
}

void UI_PanelDiamond::UpdateDiamond(int value) {
    GameModels::SetMoney(value);
    ShowMoney();
    // Listeners run last, when the new total is already stored and on display.
    DiamondCallback.Invoke();
}

void UI_PanelDiamond::ShowMoney() {
    const auto data = GameModels::GetData();
    // Without player data the counter reads 0.
    if (engine::ui::Text* text = TxtDiamond.get()) text->setNumber(data ? data->Money : 0);
}

void UI_PanelDiamond::Register(engine::TypeRegistry& r) {
    r.add<UI_PanelDiamond>().field("TxtDiamond", &UI_PanelDiamond::TxtDiamond);
}
