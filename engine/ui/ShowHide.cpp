/*
 * Switches an object's active flag through three handlers registered by name, which is how scene
 * data refers to them.
 */
#include "engine/ui/ShowHide.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

GameObject* ShowHide::subject() const {
    // A target that was once set never falls back to the own object; if it yields null, the
    // handlers do nothing.
    return target.wasSet() ? target.get() : &gameObject();
}

void ShowHide::Show() {
    if (GameObject* o = subject()) o->setActive(true);
}

void ShowHide::Hide() {
    if (GameObject* o = subject()) o->setActive(false);
}

void ShowHide::Toggle() {
    // Flips the object's own flag, not a state derived from its parents.
    if (GameObject* o = subject()) o->setActive(!o->activeSelf());
}

void ShowHide::Register(TypeRegistry& r) {
    r.add<ShowHide>()
        .field("target", &ShowHide::target)
        .handler("Show", &ShowHide::Show)
        .handler("Hide", &ShowHide::Hide)
        .handler("Toggle", &ShowHide::Toggle);
}

}  // namespace engine::ui
