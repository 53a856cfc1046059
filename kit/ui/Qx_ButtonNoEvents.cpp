/*
 * Gives a button a short pressed look after a click. onPointerClick sets the pressed scale and
 * starts ReleaseRoutine, which restores the normal one; `release_` holds the waiting routine so
 * that another click can replace it.
 */
#include "kit/ui/Qx_ButtonNoEvents.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

void Qx_ButtonNoEvents::awake() {
    _rectTransform.reset(gameObject().getComponent<engine::ui::RectTransform>());
    _currentScale = transform().localScale();
    // A scale of 0.9 in x becomes (1, 1, 1), while 1.2 is kept.
    if (glm::dot(_currentScale, _currentScale) < 1e-10f || _currentScale.x < 1.f)
        _currentScale = engine::Vec3{1.f};
}

void Qx_ButtonNoEvents::onPointerClick(const engine::ui::PointerEventData&) {
    transform().setLocalScale(Scale);
    // Otherwise the older routine would end the newer press early: after clicks at 0 s and 0.06 s
    // the scale returns at 0.16 s, not at 0.1 s.
    if (release_) stopRoutine(release_);
    release_ = startRoutine(ReleaseRoutine());
}

engine::Routine Qx_ButtonNoEvents::ReleaseRoutine() {
    co_await engine::WaitForSecondsRealtime(kReleaseDelay);
    transform().setLocalScale(_currentScale);
    release_ = {};
}

// Switching the object off ends the routine; the button must not stay shrunk.
void Qx_ButtonNoEvents::onDisable() {
    release_ = {};
    transform().setLocalScale(_currentScale);
}

void Qx_ButtonNoEvents::Register(engine::TypeRegistry& r) {
    r.add<Qx_ButtonNoEvents>().field("Scale", &Qx_ButtonNoEvents::Scale);
}
