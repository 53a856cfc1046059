/*
 * Turns a stored percentage into a slider position and back, using the range whose key matches the
 * row's Key. With an unknown key, showing and setting both do nothing.
 */
#include "game/slots/SettingPercentSlot.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/core/TypeRegistry.h"

const SettingUtils::Percent* SettingPercentSlot::Range() const {
    for (const SettingUtils::Percent* p : {&SettingUtils::kBrightness, &SettingUtils::kMasterVolume})
        if (p->key == Key) return p;
    return nullptr;
}

void SettingPercentSlot::Show() {
    const SettingUtils::Percent* range = Range();
    if (!range) return;
    const int percent = SettingUtils::GetPercent(*range);
    // In a range of 20 to 100, for instance, 60 gives (60 - 20) / 80 = 0.5.
    ShowFraction(float(percent - range->min) / float(range->max - range->min), fmt::format("{}%", percent));
}

void SettingPercentSlot::SetValue(int percent) {
    const SettingUtils::Percent* range = Range();
    if (!range) return;
    SettingUtils::SetPercent(*range, percent);
    // Reads the value back, so the row shows what was stored after rounding and clamping.
    Show();
}

void SettingPercentSlot::SetFraction(float fraction) {
    if (const SettingUtils::Percent* range = Range())
        SetValue(
            static_cast<int>(std::lround(float(range->min) + fraction * float(range->max - range->min))));
}

void SettingPercentSlot::Register(engine::TypeRegistry& r) {
    auto b = r.add<SettingPercentSlot>();
    b.field("Key", &SettingPercentSlot::Key);
    AddFields(b);
    b.handler("Show", &SettingPercentSlot::Show);
}
