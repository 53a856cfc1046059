/*
 * Fills the map slots from the Chase list, once at start and again on each diamond callback.
 */
#include "game/popup/PopupMap.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "game/saved/MapModels.h"
#include "game/slots/MapSlot.h"
#include "game/ui/UI_PanelDiamond.h"

void PopupMap::Start() {
    Show();
    UI_PanelDiamond::Instance().DiamondCallback.Add(this, [this] { Show(); });
}

void PopupMap::Show() {
    const std::vector<MapConfig> maps = MapModels::GetConfigChaseList();
    // The shorter list sets the limit: 5 maps and 3 slots fill 3, while 2 maps leave the third
    // slot untouched.
    const size_t n = std::min(maps.size(), Slots.size());
    for (size_t i = 0; i < n; ++i)
        if (MapSlot* slot = Slots[i].get()) slot->Config(maps[i]);
}

void PopupMap::Register(engine::TypeRegistry& r) {
    r.add<PopupMap>().field("Slots", &PopupMap::Slots).handler("Show", &PopupMap::Show);
}
