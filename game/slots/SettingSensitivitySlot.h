#pragma once
#include "game/slots/SettingSliderBase.h"

namespace engine {
class TypeRegistry;
}

/// The look sensitivity slider, in steps, from the least to the most sensitive.
class SettingSensitivitySlot : public SettingSliderBase {
public:
    NR_COMPONENT(SettingSensitivitySlot);

    void Show() override;
    /// Stores the sensitivity (in percent, clamped to the slider's range) and shows it.
    void SetValue(int percent);
    void onFocusAdjust(int step) override;

    static void Register(engine::TypeRegistry& r);

protected:
    void SetFraction(float fraction) override;
};
