#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/slots/SettingBase.h"

namespace engine {
class TypeRegistry;
}

/// The sound effects switch.
class SettingSoundSlot : public SettingBase {
public:
    NR_COMPONENT(SettingSoundSlot);

    engine::Ref<engine::ui::Image> Icon;
    engine::ui::SpriteRef SpriteOn;
    engine::ui::SpriteRef SpriteOff;
    /// Reads "ON" or "OFF" like the other switches; optional.
    engine::Ref<engine::ui::Text> TxtState;

    void Show() override;
    void OnClick();

    static void Register(engine::TypeRegistry& r);
};
