#pragma once
#include <string>

#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/slots/SettingBase.h"

namespace engine {
class TypeRegistry;
}

/// An on/off row for one of the player's switches of SettingUtils ("invert_y", "captions").
class SettingToggleSlot : public SettingBase {
public:
    NR_COMPONENT(SettingToggleSlot);

    /// The settings-store key of the switch.
    std::string Key;
    engine::Ref<engine::ui::Image> Icon;
    engine::ui::SpriteRef SpriteOn;
    engine::ui::SpriteRef SpriteOff;
    /// Reads `TextOn` or `TextOff`; optional.
    engine::Ref<engine::ui::Text> TxtState;
    std::string TextOn = "ON";
    std::string TextOff = "OFF";
    /// A switch that starts on: it reads on unless stored as 0 (graphics quality), where the
    /// others read off unless stored as 1.
    bool OnUnlessOff = false;

    void Show() override;
    void OnClick();
    bool IsOn() const;

    static void Register(engine::TypeRegistry& r);
};
