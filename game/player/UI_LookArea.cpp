/*
 * Collects the drag of a single claimed pointer between two reads of TakeDelta. A press claims the
 * area, and the release of that same pointer frees it for another.
 */
#include "game/player/UI_LookArea.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/InputState.h"

engine::Vec2 UI_LookArea::TakeDelta() {
    const engine::Vec2 d = _delta;
    // Emptied on reading, so that one drag cannot turn the view twice.
    _delta = engine::Vec2(0.0f);
    return d;
}

void UI_LookArea::onPointerDown(const engine::ui::PointerEventData& e) {
    if (_pointer != kNoPointer) return;  // one finger looks at a time
    if (e.pointerId == engine::PointerEvent::kMouse && !AcceptMouse) return;
    _pointer = e.pointerId;
}

void UI_LookArea::onDrag(const engine::ui::PointerEventData& e) {
    if (e.pointerId != _pointer) return;
    _delta += engine::Vec2(e.delta.x, -e.delta.y);
}

void UI_LookArea::onPointerUp(const engine::ui::PointerEventData& e) {
    if (e.pointerId == _pointer) _pointer = kNoPointer;
}

// A release may not arrive while disabled, and a pointer still held would block later presses.
void UI_LookArea::OnDisable() {
    _pointer = kNoPointer;
    _delta = engine::Vec2(0.0f);
}

void UI_LookArea::Register(engine::TypeRegistry& r) {
    r.add<UI_LookArea>().field("AcceptMouse", &UI_LookArea::AcceptMouse);
}
