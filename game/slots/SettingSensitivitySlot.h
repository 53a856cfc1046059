#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/slots/SettingBase.h"

namespace engine {
class TypeRegistry;
}

/// The look sensitivity slider: a press or a drag along the row's track sets the value from the
/// pointer's place on it, in steps, from the least to the most sensitive; with a controller's
/// focus on it, left and right move it a step.
class SettingSensitivitySlot : public SettingBase,
                               public engine::ui::PointerDownHandler,
                               public engine::ui::PointerDragHandler,
                               public engine::ui::FocusAdjustHandler {
public:
    NR_COMPONENT(SettingSensitivitySlot);

    /// The track; the pointer's place along its width is the value.
    engine::Ref<engine::ui::RectTransform> Track;
    /// A filled image showing the value as its fill amount.
    engine::Ref<engine::ui::Image> Fill;
    /// The knob, moved along the track.
    engine::Ref<engine::ui::RectTransform> Handle;
    /// The value as a multiple, "1.00x".
    engine::Ref<engine::ui::Text> TxtValue;

    void Show() override;
    /// Stores the sensitivity (in percent, clamped to the slider's range) and shows it.
    void SetValue(int percent);
    void onPointerDown(const engine::ui::PointerEventData& e) override;
    void onDrag(const engine::ui::PointerEventData& e) override;
    void onFocusAdjust(int step) override;

    static void Register(engine::TypeRegistry& r);

private:
    void SetFromScreen(const engine::Vec2& screenPoint);
};
