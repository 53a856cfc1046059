#pragma once
#include "game/slots/SettingSwitchBase.h"

namespace engine {
class TypeRegistry;
}

/// The music switch; turning it on starts the menu music.
class SettingMusicSlot : public SettingSwitchBase {
public:
    NR_COMPONENT(SettingMusicSlot);

    static void Register(engine::TypeRegistry& r);

protected:
    bool IsOn() const override;
    void TurnOn() override;
    void TurnOff() override;
};
