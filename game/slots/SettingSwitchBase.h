#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/Text.h"
#include "game/slots/SettingBase.h"

/// An on/off row whose icon, and state text when it has one, show which; a click turns it over.
class SettingSwitchBase : public SettingBase {
public:
    engine::Ref<engine::ui::Image> Icon;
    engine::ui::SpriteRef SpriteOn;
    engine::ui::SpriteRef SpriteOff;
    /// Reads "ON" or "OFF" like the other switches; optional.
    engine::Ref<engine::ui::Text> TxtState;

    void Show() override;
    void OnClick();

    /// Registers the switch's fields and handlers for a row type.
    template <typename Builder>
    static void AddFields(Builder& b) {
        b.field("Icon", &SettingSwitchBase::Icon)
            .field("SpriteOn", &SettingSwitchBase::SpriteOn)
            .field("SpriteOff", &SettingSwitchBase::SpriteOff)
            .field("TxtState", &SettingSwitchBase::TxtState)
            .handler("OnClick", &SettingSwitchBase::OnClick)
            .handler("Show", &SettingSwitchBase::Show);
    }

protected:
    virtual bool IsOn() const = 0;
    virtual void TurnOn() = 0;
    virtual void TurnOff() = 0;
};
