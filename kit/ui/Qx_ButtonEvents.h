#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class TypeRegistry;
}

/// The pressed look of a button that follows the finger: the button takes `Scale` while it is
/// held and its normal scale again when the finger lifts or the button is switched off.
class Qx_ButtonEvents : public engine::Component,
                        public engine::ui::PointerDownHandler,
                        public engine::ui::PointerUpHandler {
public:
    NR_COMPONENT(Qx_ButtonEvents);

    engine::Vec3 Scale{0.9f, 0.9f, 0.9f};
    /// The normal scale, taken on creation; a zero scale counts as (1, 1, 1).
    engine::Vec3 _currentScale{1.f};
    engine::Ref<engine::ui::RectTransform> _rectTransform;

    void awake() override;
    void onPointerDown(const engine::ui::PointerEventData& e) override;
    void onPointerUp(const engine::ui::PointerEventData& e) override;
    void onDisable() override;

    static void Register(engine::TypeRegistry& r);
};
