/*
 * Supplies the three state hooks through which the click and display logic of SettingSwitchBase
 * works the sound effects.
 */
#pragma once
#include "game/slots/SettingSwitchBase.h"

namespace engine {
class TypeRegistry;
}

/// The sound effects switch.
class SettingSoundSlot : public SettingSwitchBase {
public:
    NR_COMPONENT(SettingSoundSlot);

    static void Register(engine::TypeRegistry& r);

protected:
    bool IsOn() const override;
    void TurnOn() override;
    void TurnOff() override;
};
