#pragma once
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class TypeRegistry;
}

/// The pressed look of a button that only hears completed clicks: each click shrinks it to
/// `Scale` for a tenth of a second, counted from the latest click.
class Qx_ButtonNoEvents : public engine::Component, public engine::ui::PointerClickHandler {
public:
    NR_COMPONENT(Qx_ButtonNoEvents);

    /// How long a click keeps the button shrunk, in real seconds (a paused game still shows it).
    static constexpr double kReleaseDelay = 0.1;

    engine::Vec3 Scale{0.9f, 0.9f, 0.9f};
    /// The normal scale, taken on creation; a zero scale, or one below 1 in x (a button created
    /// while shrunk), counts as (1, 1, 1).
    engine::Vec3 _currentScale{1.f};
    engine::Ref<engine::ui::RectTransform> _rectTransform;

    void awake() override;
    void onPointerClick(const engine::ui::PointerEventData& e) override;
    void onDisable() override;
    /// Waits, then gives the button its normal scale back.
    engine::Routine ReleaseRoutine();

    static void Register(engine::TypeRegistry& r);

private:
    engine::RoutineHandle release_;
};
