#pragma once
#include "kit/base/SingletonGame.h"

namespace engine {
class TypeRegistry;
}

/// The attack button (and the attack action: the E key, the right trigger): holds the attack of
/// the weapon in hand while pressed.
class UI_ButtonAttack : public Brasko::SingletonGame<UI_ButtonAttack> {
public:
    NR_COMPONENT(UI_ButtonAttack);

    void Update() override;
    void OnClickDown();
    void OnClickUp();

    static void Register(engine::TypeRegistry& r);

private:
    bool _releasePending = false;
};
