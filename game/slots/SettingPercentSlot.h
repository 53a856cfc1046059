#pragma once
#include <string>

#include "game/slots/SettingSliderBase.h"
#include "game/utils/SettingUtils.h"

namespace engine {
class TypeRegistry;
}

/// A slider of a percentage of the settings store ("brightness", "master_volume"), shown as
/// "100%"; the new value takes effect at once.
class SettingPercentSlot : public SettingSliderBase {
public:
    NR_COMPONENT(SettingPercentSlot);

    /// The settings-store key: one of SettingUtils' percentages.
    std::string Key;

    void Show() override;
    /// Stores the percentage (rounded to the row's step, clamped to its range) and shows it.
    void SetValue(int percent);

    static void Register(engine::TypeRegistry& r);

protected:
    void SetFraction(float fraction) override;

private:
    /// The range of the key; none for a key that is not a percentage.
    const SettingUtils::Percent* Range() const;
};
