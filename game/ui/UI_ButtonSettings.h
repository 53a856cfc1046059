/*
 * Declares a component without fields, whose click handler is bound by name through Register.
 */
#pragma once
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// Opens the settings popup.
class UI_ButtonSettings : public Brasko::MonoBase {
public:
    NR_COMPONENT(UI_ButtonSettings);

    void OnClick();

    static void Register(engine::TypeRegistry& r);
};
