/*
 * Changes a button's scale while it is pressed. awake stores the normal scale, onPointerDown
 * replaces the local scale with `Scale`, and both onPointerUp and onDisable write the stored one
 * back.
 */
#include "kit/ui/Qx_ButtonEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace {

bool isZero(const engine::Vec3& v) {
    // Compares the squared length, so a vector shorter than 0.00001 counts as zero.
    return glm::dot(v, v) < 1e-10f;
}

}  // namespace

void Qx_ButtonEvents::awake() {
    _rectTransform.reset(gameObject().getComponent<engine::ui::RectTransform>());
    _currentScale = transform().localScale();
    if (isZero(_currentScale)) _currentScale = engine::Vec3{1.f};
}

void Qx_ButtonEvents::onPointerDown(const engine::ui::PointerEventData&) {
    // Set outright, not multiplied: with the default `Scale`, a button of normal scale 2 goes to
    // 0.9, not 1.8.
    transform().setLocalScale(Scale);
}

void Qx_ButtonEvents::onPointerUp(const engine::ui::PointerEventData&) {
    transform().setLocalScale(_currentScale);
}

// A button hidden while it is held would otherwise come back shrunk.
void Qx_ButtonEvents::onDisable() {
    transform().setLocalScale(_currentScale);
}

void Qx_ButtonEvents::Register(engine::TypeRegistry& r) {
    r.add<Qx_ButtonEvents>().field("Scale", &Qx_ButtonEvents::Scale);
}
