/*
 * Replays the frame's input events in order as presses, moves and releases. A press picks its
 * handler objects once and keeps them in `presses_` under the pointer's id; drags and the release
 * go to those objects, wherever the pointer has moved since. A move or release without a stored
 * press is ignored. Handlers can destroy objects or change the presses, so the code works on
 * copies and re-checked references around each call.
 */
#include "engine/ui/UiSystem.h"

// Pointer routing: presses, drags, releases and clicks sent to the handlers under the pointer.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

namespace {

/// The nearest object from `o` upwards with a live component of kind H.
template <typename H>
GameObject* handlerObject(GameObject* o) {
    for (; o; o = o->parent())
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
    return nullptr;
}

/// Calls `fn` on every live component of kind H of the object; the object may die meanwhile.
template <typename H, typename F>
void sendTo(const Ref<GameObject>& target, F fn) {
    GameObject* o = target.get();
    if (!o || !o->activeInHierarchy()) return;
    // Gathered before the first call, because a handler may change the component list during the
    // walk; each reference is checked again just before its turn, so a component destroyed or
    // disabled by an earlier handler is skipped.
    std::vector<Ref<Component>> comps;
    for (const auto& c : o->components())
        if (dynamic_cast<H*>(c.get())) comps.emplace_back(c.get());
    for (const Ref<Component>& r : comps) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        fn(*dynamic_cast<H*>(c));
    }
}

}  // namespace

PointerEventData UiSystem::event(int pointerId, const Vec2& screenPoint, const Press* press) const {
    PointerEventData e;
    e.pointerId = pointerId;
    e.screenPosition = screenPoint;
    if (press) {
        e.delta = screenPoint - press->last;
        e.pressed = press->down ? press->down : press->click;
        // Undoes the canvas-to-screen mapping with the view saved at the press: a viewport of
        // height 1080 at y 0 and a scale of 2 turn screen point (20, 1040) into (10, 20).
        e.canvasPosition = Vec2(screenPoint.x - press->canvasView.x,
                                press->canvasView.y + press->canvasView.w - screenPoint.y) /
                           press->canvasScale;
    }
    return e;
}

void UiSystem::pointerDown(int pointerId, const Vec2& screenPoint) {
    presses_.erase(pointerId);
    GameObject* hit = hitTest(screenPoint);
    if (!hit) return;
    Press p;
    // Each kind climbs from the hit object separately, so one press can send its down event to a
    // child and its drags to an object further up.
    p.down.reset(handlerObject<PointerDownHandler>(hit));
    p.up.reset(handlerObject<PointerUpHandler>(hit));
    p.click.reset(handlerObject<PointerClickHandler>(hit));
    p.drag.reset(handlerObject<PointerDragHandler>(hit));
    p.last = screenPoint;
    p.canvasView = Vec4(0.f, 0.f, screen_.x, screen_.y);
    if (auto n = nodeOf(*hit)) {
        p.canvasScale = Vec2(n->canvas->scaleFor(screen_));
        p.canvasView = n->canvas->viewportFor(screen_);
    }
    // Stored before the down handlers run, so a handler that calls cancelPointers() drops this
    // press too.
    presses_[pointerId] = p;
    PointerEventData e = event(pointerId, screenPoint, &p);
    sendTo<PointerDownHandler>(p.down, [&](PointerDownHandler& h) { h.onPointerDown(e); });
}

void UiSystem::pointerMove(int pointerId, const Vec2& screenPoint) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    PointerEventData e = event(pointerId, screenPoint, &it->second);
    // Copied out, and `last` updated, before the handlers run: one of them may erase this press
    // and leave `it` dangling.
    Ref<GameObject> drag = it->second.drag;
    it->second.last = screenPoint;
    sendTo<PointerDragHandler>(drag, [&](PointerDragHandler& h) { h.onDrag(e); });
}

void UiSystem::pointerUp(int pointerId, const Vec2& screenPoint) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    // Copied and erased before any handler runs, so a handler that starts a new press with this id
    // does not have it removed here.
    Press p = it->second;
    presses_.erase(it);
    PointerEventData e = event(pointerId, screenPoint, &p);
    sendTo<PointerUpHandler>(p.up, [&](PointerUpHandler& h) { h.onPointerUp(e); });
    // A click needs the release over the element that took the press (the up handlers may have
    // moved or hidden it).
    if (!p.click) return;
    // Hit-tested again on a fresh layout. The object found may differ from the one pressed, as
    // long as its nearest click handler is the same: sliding from a button's label to its image
    // still clicks.
    GameObject* hit = hitTest(screenPoint);
    if (hit && handlerObject<PointerClickHandler>(hit) == p.click.get())
        sendTo<PointerClickHandler>(p.click, [&](PointerClickHandler& h) { h.onPointerClick(e); });
}

void UiSystem::cancelPointers() {
    presses_.clear();
}

void UiSystem::tap(const Vec2& screenPoint, int pointerId) {
    pointerDown(pointerId, screenPoint);
    pointerUp(pointerId, screenPoint);
}

void UiSystem::beginFrame() {
    if (!input_) return;
    // Handlers may load scenes or swap the input: walk a copy.
    std::vector<engine::PointerEvent> events = input_->pointerEvents();
    for (const engine::PointerEvent& e : events) {
        switch (e.phase) {
            case engine::PointerEvent::Phase::Down:
                pointerDown(e.pointer, e.position);
                break;
            case engine::PointerEvent::Phase::Move:
                pointerMove(e.pointer, e.position);
                break;
            case engine::PointerEvent::Phase::Up:
                pointerUp(e.pointer, e.position);
                break;
        }
    }
}

}  // namespace engine::ui
