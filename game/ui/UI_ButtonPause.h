/*
 * Declares a stateless component whose click handler becomes known to the registry through
 * Register.
 */
#pragma once
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// The run's pause button.
class UI_ButtonPause : public Brasko::MonoBase {
public:
    NR_COMPONENT(UI_ButtonPause);

    void OnClick();

    static void Register(engine::TypeRegistry& r);
};
