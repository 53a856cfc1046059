/*
 * Swaps a medal icon's sprite by index; negative numbers are refused before the cast to size_t
 * would turn them into huge ones.
 */
#include "game/slots/MapMedalSlot.h"

#include "engine/core/TypeRegistry.h"

void MapMedalSlot::Config(int medal) {
    engine::ui::Image* icon = Icon.get();
    if (!icon || medal < 0 || static_cast<size_t>(medal) >= SpriteList.size()) return;
    icon->setSprite(SpriteList[static_cast<size_t>(medal)]);
}

void MapMedalSlot::Register(engine::TypeRegistry& r) {
    r.add<MapMedalSlot>().field("Icon", &MapMedalSlot::Icon).field("SpriteList", &MapMedalSlot::SpriteList);
}
