#pragma once
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"
#include "kit/base/MonoBase.h"

namespace engine {
class GameObject;
class TypeRegistry;
}  // namespace engine

/// The on-screen move stick: a finger pressed on its round base pushes the knob, and the knob's
/// offset over the base's radius is the walking input (x right, y forward, length up to 1).
class UI_MoveStick : public Brasko::MonoBase,
                     public engine::ui::PointerDownHandler,
                     public engine::ui::PointerUpHandler,
                     public engine::ui::PointerDragHandler {
public:
    NR_COMPONENT(UI_MoveStick);

    /// The knob, moved under the finger within the base.
    engine::Ref<engine::GameObject> Knob;
    /// Input below this length counts as none.
    float DeadZone = 0.1f;

    engine::Vec2 Axes() const { return _axes; }
    bool IsHeld() const { return _pointer != kNoPointer; }

    void onPointerDown(const engine::ui::PointerEventData& e) override;
    void onDrag(const engine::ui::PointerEventData& e) override;
    void onPointerUp(const engine::ui::PointerEventData& e) override;
    void OnDisable() override;

    static void Register(engine::TypeRegistry& r);

private:
    static constexpr int kNoPointer = -1000;
    void Follow(const engine::Vec2& screenPoint);
    void Release();
    int _pointer = kNoPointer;
    engine::Vec2 _axes{0.0f};
};
