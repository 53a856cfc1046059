#pragma once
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
};
