/*
 * Converts between the look sensitivity in percent and the slider's 0 to 1 position. Each change
 * is stored first and then read back by Show, so the row displays the stored value.
 */
#include "game/slots/SettingSensitivitySlot.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "game/utils/SettingUtils.h"

namespace {
constexpr float kRange = float(SettingUtils::kSensitivityMax - SettingUtils::kSensitivityMin);
}

void SettingSensitivitySlot::Show() {
    const int percent = SettingUtils::LookSensitivityPercent();
    // The text shows the percentage as a factor: 125 becomes "1.25x".
    ShowFraction(float(percent - SettingUtils::kSensitivityMin) / kRange,
                 fmt::format("{:.2f}x", percent / 100.0));
}

void SettingSensitivitySlot::onFocusAdjust(int step) {
    // Steps from the stored percentage, not from the base class's fraction of the track.
    SetValue(SettingUtils::LookSensitivityPercent() + step * SettingUtils::kSensitivityStep);
}

void SettingSensitivitySlot::SetValue(int percent) {
    SettingUtils::SetLookSensitivityPercent(percent);
    Show();
}

void SettingSensitivitySlot::SetFraction(float fraction) {
    SetValue(static_cast<int>(std::lround(SettingUtils::kSensitivityMin + fraction * kRange)));
}

void SettingSensitivitySlot::Register(engine::TypeRegistry& r) {
    auto b = r.add<SettingSensitivitySlot>();
    AddFields(b);
    b.handler("Show", &SettingSensitivitySlot::Show);
}
