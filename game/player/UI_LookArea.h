#pragma once
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// The drag-to-look area behind the HUD buttons: a finger dragged over it turns the view. The
/// mouse counts as a finger only when `AcceptMouse` is set (the touch scheme on a desktop).
class UI_LookArea : public Brasko::MonoBase,
                    public engine::ui::PointerDownHandler,
                    public engine::ui::PointerUpHandler,
                    public engine::ui::PointerDragHandler {
public:
    NR_COMPONENT(UI_LookArea);

    bool AcceptMouse = true;

    /// The drag since the last call, in screen pixels (x right, y up); then none.
    engine::Vec2 TakeDelta();

    void onPointerDown(const engine::ui::PointerEventData& e) override;
    void onDrag(const engine::ui::PointerEventData& e) override;
    void onPointerUp(const engine::ui::PointerEventData& e) override;
    void OnDisable() override;

    static void Register(engine::TypeRegistry& r);

private:
    static constexpr int kNoPointer = -1000;
    int _pointer = kNoPointer;
    engine::Vec2 _delta{0.0f};
};
