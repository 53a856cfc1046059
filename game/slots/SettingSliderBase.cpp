/*
 * Turns pointer positions and focus steps into a fraction from 0 to 1 and passes it to the row's
 * SetFraction. The row stores its value and calls ShowFraction, which moves the visuals and
 * remembers the fraction for the next focus step.
 */
#include "game/slots/SettingSliderBase.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

void SettingSliderBase::onPointerDown(const engine::ui::PointerEventData& e) {
    SetFromScreen(e.screenPosition);
}

void SettingSliderBase::onDrag(const engine::ui::PointerEventData& e) {
    SetFromScreen(e.screenPosition);
}

void SettingSliderBase::onFocusAdjust(int step) {
    // From 0.98, one step up stops at 1.
    SetFraction(std::clamp(shownFraction_ + 0.05f * float(step), 0.0f, 1.0f));
}

void SettingSliderBase::ShowFraction(float fraction, const std::string& text) {
    fraction = std::clamp(fraction, 0.0f, 1.0f);
    shownFraction_ = fraction;
    if (engine::ui::Image* fill = Fill.get()) fill->setFillAmount(fraction);
    if (engine::ui::RectTransform* handle = Handle.get()) {
        handle->anchorMin.x = fraction;
        handle->anchorMax.x = fraction;
    }
    if (engine::ui::Text* t = TxtValue.get()) t->setText(text);
}

void SettingSliderBase::SetFromScreen(const engine::Vec2& screenPoint) {
    engine::ui::RectTransform* track = Track.get();
    if (!track) return;
    const auto node = engine::ui::UiSystem::of(world()).nodeOf(track->gameObject());
    if (!node) return;
    const engine::Vec4 rect = node->screenRect();
    // A track without width would make the division below meaningless.
    if (rect.z <= 0.0f) return;
    // With the left edge at 200 and a width of 400, a press at 300 gives 0.25.
    SetFraction(std::clamp((screenPoint.x - rect.x) / rect.z, 0.0f, 1.0f));
}
