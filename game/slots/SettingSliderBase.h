#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/slots/SettingBase.h"

namespace engine {
class TypeRegistry;
}

/// A slider row: a press or a drag along its track sets the value from the pointer's place on it,
/// from the least (left end) to the most (right end); with a controller's focus on it, left and
/// right move it a step.
class SettingSliderBase : public SettingBase,
                          public engine::ui::PointerDownHandler,
                          public engine::ui::PointerDragHandler,
                          public engine::ui::FocusAdjustHandler {
public:
    /// The track; the pointer's place along its width is the value.
    engine::Ref<engine::ui::RectTransform> Track;
    /// A filled image showing the value as its fill amount.
    engine::Ref<engine::ui::Image> Fill;
    /// The knob, moved along the track.
    engine::Ref<engine::ui::RectTransform> Handle;
    /// The value as text.
    engine::Ref<engine::ui::Text> TxtValue;

    void onPointerDown(const engine::ui::PointerEventData& e) override;
    void onDrag(const engine::ui::PointerEventData& e) override;
    /// Moves the value a twentieth of the range; rows with steps of their own override it.
    void onFocusAdjust(int step) override;

    /// Registers the slider's fields for a row type.
    template <typename Builder>
    static void AddFields(Builder& b) {
        b.field("Track", &SettingSliderBase::Track)
            .field("Fill", &SettingSliderBase::Fill)
            .field("Handle", &SettingSliderBase::Handle)
            .field("TxtValue", &SettingSliderBase::TxtValue);
    }

protected:
    /// Stores the value at that fraction of the range (0 to 1) and shows it.
    virtual void SetFraction(float fraction) = 0;
    /// Puts the knob and the fill at the fraction and writes the text.
    void ShowFraction(float fraction, const std::string& text);

private:
    void SetFromScreen(const engine::Vec2& screenPoint);
    float shownFraction_ = 0.0f;
};
