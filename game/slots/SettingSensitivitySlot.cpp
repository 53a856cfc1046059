#include "game/slots/SettingSensitivitySlot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "game/utils/SettingUtils.h"

namespace {
constexpr float kRange = float(SettingUtils::kSensitivityMax - SettingUtils::kSensitivityMin);
}

void SettingSensitivitySlot::Show() {
    const int percent = SettingUtils::LookSensitivityPercent();
    const float fraction = float(percent - SettingUtils::kSensitivityMin) / kRange;
    if (engine::ui::Image* fill = Fill.get()) fill->setFillAmount(fraction);
    if (engine::ui::RectTransform* handle = Handle.get()) {
        handle->anchorMin.x = fraction;
        handle->anchorMax.x = fraction;
    }
    if (engine::ui::Text* text = TxtValue.get()) text->setText(fmt::format("{:.2f}x", percent / 100.0));
}

void SettingSensitivitySlot::onFocusAdjust(int step) {
    SetValue(SettingUtils::LookSensitivityPercent() + step * SettingUtils::kSensitivityStep);
}

void SettingSensitivitySlot::SetValue(int percent) {
    SettingUtils::SetLookSensitivityPercent(percent);
    Show();
}

void SettingSensitivitySlot::onPointerDown(const engine::ui::PointerEventData& e) {
    SetFromScreen(e.screenPosition);
}

void SettingSensitivitySlot::onDrag(const engine::ui::PointerEventData& e) {
    SetFromScreen(e.screenPosition);
}

void SettingSensitivitySlot::SetFromScreen(const engine::Vec2& screenPoint) {
    engine::ui::RectTransform* track = Track.get();
    if (!track) return;
    const auto node = engine::ui::UiSystem::of(world()).nodeOf(track->gameObject());
    if (!node) return;
    const engine::Vec4 rect = node->screenRect();
    if (rect.z <= 0.0f) return;
    const float fraction = std::clamp((screenPoint.x - rect.x) / rect.z, 0.0f, 1.0f);
    SetValue(static_cast<int>(std::lround(SettingUtils::kSensitivityMin + fraction * kRange)));
}

void SettingSensitivitySlot::Register(engine::TypeRegistry& r) {
    r.add<SettingSensitivitySlot>()
        .field("Track", &SettingSensitivitySlot::Track)
        .field("Fill", &SettingSensitivitySlot::Fill)
        .field("Handle", &SettingSensitivitySlot::Handle)
        .field("TxtValue", &SettingSensitivitySlot::TxtValue)
        .handler("Show", &SettingSensitivitySlot::Show);
}
