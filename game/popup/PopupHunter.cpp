/*
 * Fills a page of map slots from the hunter list of MapModels, each time it is shown and again on
 * every diamond callback, so that the slots follow the player's diamonds.
 */
#include "game/popup/PopupHunter.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "game/saved/MapModels.h"
#include "game/slots/MapSlot.h"
#include "game/ui/UI_PanelDiamond.h"

void PopupHunter::Start() {
    UI_PanelDiamond::Instance().DiamondCallback.Add(this, [this] { Init(); });
}

void PopupHunter::Show() {
    if (::PopupBase* popup = PopupBase.get()) popup->Show();
    Init();
}

void PopupHunter::Init() {
    const std::vector<MapConfig> maps = MapModels::GetConfigHunterList();
    // The shorter list sets the limit: with 5 maps and 3 slots the first 3 appear, while spare
    // slots are left as they were. An empty slot reference skips its map without shifting the
    // others.
    const size_t n = std::min(maps.size(), Slots.size());
    for (size_t i = 0; i < n; ++i)
        if (MapSlot* slot = Slots[i].get()) slot->Config(maps[i]);
}

void PopupHunter::Hide() {
    if (::PopupBase* popup = PopupBase.get()) popup->Hide();
}

void PopupHunter::Register(engine::TypeRegistry& r) {
    r.add<PopupHunter>()
        .field("PopupBase", &PopupHunter::PopupBase)
        .field("Slots", &PopupHunter::Slots)
        .handler("Show", &PopupHunter::Show)
        .handler("Hide", &PopupHunter::Hide);
}
