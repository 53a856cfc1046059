/*
 * Turns pointer events into calls of bound handlers and listeners. Press and release are paired
 * through a count of held pointers: a release is passed on only while a press is counted, and
 * disabling the button clears the count without calling the release handlers.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::fire(const std::vector<HandlerBinding>& bindings,
                  const std::vector<std::function<void()>>& listeners) {
    // Handlers may change the button's lists (or deactivate it): call from copies.
    std::vector<HandlerBinding> b = bindings;
    std::vector<std::function<void()>> l = listeners;
    for (const HandlerBinding& h : b) h.invoke();
    for (const auto& fn : l) fn();
}

void Button::click() {
    if (interactable && isActiveAndEnabled()) fire(onClick, clickListeners_);
}

void Button::onPointerDown(const PointerEventData&) {
    if (!interactable) return;
    ++pressCount_;
    fire(onPress, pressListeners_);
}

void Button::onPointerUp(const PointerEventData&) {
    // Does not ask interactable, so a button switched off while held still passes on its release
    // and the count returns to zero.
    if (pressCount_ == 0) return;
    --pressCount_;
    fire(onRelease, releaseListeners_);
}

void Button::onPointerClick(const PointerEventData&) {
    if (interactable) fire(onClick, clickListeners_);
}

void Button::onDisable() {
    pressCount_ = 0;
}

void Button::Register(TypeRegistry& r) {
    r.add<Button>()
        .field("interactable", &Button::interactable)
        .field("cancel", &Button::cancel)
        .field("onPress", &Button::onPress)
        .field("onRelease", &Button::onRelease)
        .field("onClick", &Button::onClick);
}

}  // namespace engine::ui
