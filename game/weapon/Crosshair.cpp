/*
 * Switches the icon object on and off, doing nothing while Icon resolves to null, and registers
 * that reference as a field.
 */
#include "game/weapon/Crosshair.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

void Crosshair::Show() {
    if (engine::GameObject* icon = Icon.get()) icon->setActive(true);
}

void Crosshair::Hide() {
    if (engine::GameObject* icon = Icon.get()) icon->setActive(false);
}

void Crosshair::Register(engine::TypeRegistry& r) {
    r.add<Crosshair>().field("Icon", &Crosshair::Icon);
}
