#pragma once
#include "kit/base/MonoBase.h"

namespace engine {
class TypeRegistry;
}

/// The menu's scene component: starts the menu music.
class MenuScene : public Brasko::MonoBase {
public:
    NR_COMPONENT(MenuScene);

    void Awake() override;

    static void Register(engine::TypeRegistry& r);
};
