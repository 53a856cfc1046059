#pragma once
// What components implement to hear the pointer (mouse or finger) on their interface element.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace engine::ui {

/// One pointer event. The mouse is pointer -1, fingers count from 0.
struct PointerEventData {
    int pointerId = -1;
    Vec2 screenPosition{0.f};  ///< pixels from the screen's top-left corner
    Vec2 canvasPosition{0.f};  ///< in the units of the hit canvas, from its lower-left corner
    Vec2 delta{0.f};           ///< screen movement since the last event of this pointer
    Ref<GameObject> pressed;   ///< the object that took the press
};

/// The element is pressed. Sent to the components of the nearest object, from the one hit
/// upwards, that has a component of this kind.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEventData& e) = 0;
};

/// The pointer that pressed the element is lifted, wherever it is then.
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEventData& e) = 0;
};

/// Pressed and lifted over the same element.
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEventData& e) = 0;
};

/// The pointer that pressed the element moves (a stick, a slider).
class PointerDragHandler {
public:
    virtual ~PointerDragHandler() = default;
    virtual void onDrag(const PointerEventData& e) = 0;
};

}  // namespace engine::ui
