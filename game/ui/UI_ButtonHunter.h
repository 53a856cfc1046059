#pragma once
#include "kit/base/SingletonGame.h"

namespace engine {
class TypeRegistry;
}

/// The menu button that opens the Hunter maps.
class UI_ButtonHunter : public Brasko::SingletonGame<UI_ButtonHunter> {
public:
    NR_COMPONENT(UI_ButtonHunter);

    void OnClick();

    static void Register(engine::TypeRegistry& r);
};
