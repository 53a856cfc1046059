/*
 * Switches its own object off in Awake when the store is saving. A missing world or store counts
 * as not saving, so the notice stays up.
 */
#include "game/ui/UI_SaveNotice.h"

#include "engine/core/SettingsStore.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

void UI_SaveNotice::Awake() {
    MonoBase::Awake();
    if (!IsNotSaving()) gameObject().setActive(false);
}

bool UI_SaveNotice::IsNotSaving() {
    engine::World* w = engine::World::current();
    engine::SettingsStore* s = w ? w->settings() : nullptr;
    return !s || !s->saving();
}

void UI_SaveNotice::Register(engine::TypeRegistry& r) {
    r.add<UI_SaveNotice>();
}
