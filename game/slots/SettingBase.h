#pragma once
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// A row of the settings popup.
class SettingBase : public Brasko::MonoBase {
public:
    NR_COMPONENT(SettingBase);

    /// Refreshes the row from the current setting.
    virtual void Show() = 0;

    static void Register(engine::TypeRegistry& r);

protected:
    /// Writes "ON" or "OFF" into a switch's state text, if it has one.
    static void ShowState(const engine::Ref<engine::ui::Text>& text, bool on);
};
